// A small program built against the browser build's libraries and run under node by
// scripts/web-deps.sh, so a library that builds but does not work fails that script instead of a
// later game build. Each check uses the library the way the game does: a PNG through SDL2_image's
// own decoder, an MP3 through SDL2_mixer's own decoder played through SDL's Web Audio path, XML
// through pugixml, compressed bytes through zlib, a JSON document through nlohmann-json, and the
// text stack: FreeType's font drivers, HarfBuzz's shaping and
// FriBidi's levels of a line mixing Arabic and digits.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <array>
#include <cstdint>
#include <cstdio>
#include <emscripten.h>
#include <fribidi.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include <hb.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>
#include <zlib.h>

namespace {

using Check = std::string (*)();

std::string sdlError(const char* what) {
    return std::string(what) + ": " + SDL_GetError();
}

std::string startSdl() {
    if (SDL_Init(SDL_INIT_AUDIO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        return sdlError("SDL_Init");
    }
    return {};
}

// Writes a 3x2 picture as PNG into memory and reads it back: saving goes through the bundled
// miniz, loading through the bundled stb_image, so both halves of the PNG support are exercised.
std::string pngRoundTrip() {
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        return sdlError("IMG_Init(IMG_INIT_PNG)");
    }
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_RGBA32);
    if (picture == nullptr) {
        return sdlError("SDL_CreateRGBSurfaceWithFormat");
    }
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 10, 20, 30, 255));
    SDL_Rect corner{2, 1, 1, 1};
    SDL_FillRect(picture, &corner, SDL_MapRGBA(picture->format, 200, 100, 50, 128));

    std::vector<unsigned char> file(4096);
    SDL_RWops* out = SDL_RWFromMem(file.data(), static_cast<int>(file.size()));
    const int saved = IMG_SavePNG_RW(picture, out, 0);
    const Sint64 length = SDL_RWtell(out);
    SDL_RWclose(out);
    SDL_FreeSurface(picture);
    if (saved != 0 || length <= 8) {
        return sdlError("IMG_SavePNG_RW");
    }

    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(file.data(), static_cast<int>(length)), 1);
    if (loaded == nullptr) {
        return sdlError("IMG_Load_RW");
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        return sdlError("SDL_ConvertSurfaceFormat");
    }
    std::string problem;
    if (rgba->w != 3 || rgba->h != 2) {
        problem = "the PNG came back " + std::to_string(rgba->w) + "x" + std::to_string(rgba->h);
    } else {
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + rgba->pitch;
        const std::array<Uint8, 4> cornerPixel{row[8], row[9], row[10], row[11]};
        const std::array<Uint8, 4> firstPixel{row[0], row[1], row[2], row[3]};
        if (cornerPixel != std::array<Uint8, 4>{200, 100, 50, 128} ||
            firstPixel != std::array<Uint8, 4>{10, 20, 30, 255}) {
            problem = "the PNG came back with other pixels";
        }
    }
    SDL_FreeSurface(rgba);
    return problem;
}

// Twenty MPEG-1 Layer III frames, 128 kbit/s, 44.1 kHz, stereo, no CRC: 417 bytes each, all side
// information zero, which every decoder reads as silence. 20 x 1152 samples last 0.52 s.
std::vector<unsigned char> silentMp3() {
    constexpr std::size_t kFrameBytes = 417;
    constexpr int kFrames = 20;
    std::vector<unsigned char> bytes(kFrameBytes * kFrames, 0);
    for (int frame = 0; frame < kFrames; ++frame) {
        unsigned char* header = bytes.data() + static_cast<std::size_t>(frame) * kFrameBytes;
        header[0] = 0xFF;
        header[1] = 0xFB;
        header[2] = 0x90;
        header[3] = 0x00;
    }
    return bytes;
}

// Asks the Web Audio stand-in (node-stand-ins.js) for `blocks` buffers of sound, as a browser does.
void pumpAudio(int blocks) {
    EM_ASM({ Module['pumpAudio']($0); }, blocks);
}

// Opens the audio device (SDL's Web Audio driver, on the stand-in under node), plays the MP3 and
// pulls buffers through the mixer: it must still play after 0.23 s and have ended after 0.93 s,
// which only happens when SDL's audio callback runs and the decoder consumes the frames.
std::string mp3Playback() {
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        return sdlError("Mix_Init(MIX_INIT_MP3)");
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        return sdlError("Mix_OpenAudio");
    }
    if (Mix_HasMusicDecoder("MP3") == SDL_FALSE) {
        return "SDL2_mixer has no MP3 music decoder";
    }
    const std::vector<unsigned char> mp3 = silentMp3();
    Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(mp3.data(), static_cast<int>(mp3.size())), 1);
    if (music == nullptr) {
        return sdlError("Mix_LoadMUS_RW");
    }
    std::string problem;
    if (Mix_GetMusicType(music) != MUS_MP3) {
        problem = "the MP3 was not read as MP3";
    } else if (Mix_PlayMusic(music, 0) != 0) {
        problem = sdlError("Mix_PlayMusic");
    } else {
        pumpAudio(10);
        if (Mix_PlayingMusic() == 0) {
            problem = "the music stopped within 0.23 s of a 0.52 s MP3";
        } else {
            pumpAudio(30);
            if (Mix_PlayingMusic() != 0) {
                problem = "the music still plays 0.93 s into a 0.52 s MP3";
            }
        }
    }
    Mix_HaltMusic();
    Mix_FreeMusic(music);
    Mix_CloseAudio();
    return problem;
}

std::string xmlAttribute() {
    pugi::xml_document document;
    const char text[] = "<atlas><frame name='tap' width='48'/></atlas>";
    if (!document.load_string(text)) {
        return "pugixml did not parse a well-formed document";
    }
    if (document.child("atlas").child("frame").attribute("width").as_int() != 48) {
        return "pugixml read the wrong width";
    }
    return {};
}

std::string zlibRoundTrip() {
    std::string text;
    for (int i = 0; i < 100; ++i) {
        text += "salon-0123";
    }
    std::vector<Bytef> packed(compressBound(static_cast<uLong>(text.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_BEST_COMPRESSION) != Z_OK) {
        return "compress2 failed";
    }
    // 1000 bytes of one 10-byte pattern: far below 100 bytes when deflate works.
    if (packedSize >= 100) {
        return "1000 repeating bytes compressed to " + std::to_string(packedSize) + " bytes";
    }
    std::string unpacked(text.size(), '\0');
    uLongf unpackedSize = static_cast<uLongf>(unpacked.size());
    if (uncompress(reinterpret_cast<Bytef*>(unpacked.data()), &unpackedSize, packed.data(), packedSize) !=
            Z_OK ||
        unpacked != text) {
        return "uncompress did not give the text back";
    }
    return {};
}

std::string jsonSum() {
    const nlohmann::json document = nlohmann::json::parse(R"({"steps": [1, 2, 3]})", nullptr, false);
    if (document.is_discarded()) {
        return "nlohmann-json did not parse a well-formed document";
    }
    int sum = 0;
    for (const auto& step : document["steps"]) {
        sum += step.get<int>();
    }
    return sum == 6 ? std::string{} : "nlohmann-json summed to " + std::to_string(sum);
}

// Without a font file in the smoke program, FreeType shows the drivers the game's fonts need and
// refuses a non-font, and HarfBuzz shapes with an empty face: one glyph a
// character, the Arabic word found right to left in the Arabic script.
std::string textShaping() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        return "FT_Init_FreeType failed";
    }
    FT_Int major = 0;
    FT_Int minor = 0;
    FT_Int patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    std::string problem;
    const std::array<unsigned char, 16> notAFont{'s', 'a', 'l', 'o', 'n'};
    FT_Face face = nullptr;
    if (major != 2) {
        problem = "FreeType says it is version " + std::to_string(major);
    } else if (FT_Get_Module(library, "truetype") == nullptr || FT_Get_Module(library, "cff") == nullptr) {
        problem = "FreeType has no TrueType or CFF driver";
    } else if (FT_New_Memory_Face(library, notAFont.data(), static_cast<FT_Long>(notAFont.size()), 0,
                                  &face) == 0) {
        problem = "FreeType read five letters as a font";
    }
    FT_Done_FreeType(library);
    if (!problem.empty()) {
        return problem;
    }

    hb_font_t* font = hb_font_create(hb_face_get_empty());
    hb_buffer_t* buffer = hb_buffer_create();
    const char* arabic = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"; // salaam, four letters
    hb_buffer_add_utf8(buffer, arabic, -1, 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    const hb_direction_t direction = hb_buffer_get_direction(buffer);
    const hb_script_t script = hb_buffer_get_script(buffer);
    hb_shape(font, buffer, nullptr, 0);
    const unsigned int glyphs = hb_buffer_get_length(buffer);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    if (direction != HB_DIRECTION_RTL || script != HB_SCRIPT_ARABIC) {
        return "HarfBuzz did not find Arabic written right to left";
    }
    if (glyphs != 4) {
        return "HarfBuzz shaped four Arabic letters into " + std::to_string(glyphs) + " glyphs";
    }

    // "12 " then two Arabic letters: in a right-to-left paragraph the digits are at level 2 and
    // the Arabic at level 1.
    const std::array<FriBidiChar, 5> line{'1', '2', ' ', 0x0633, 0x0644};
    std::array<FriBidiCharType, 5> types{};
    std::array<FriBidiBracketType, 5> brackets{};
    std::array<FriBidiLevel, 5> levels{};
    fribidi_get_bidi_types(line.data(), static_cast<FriBidiStrIndex>(line.size()), types.data());
    fribidi_get_bracket_types(line.data(), static_cast<FriBidiStrIndex>(line.size()), types.data(),
                              brackets.data());
    FriBidiParType base = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(),
                                            static_cast<FriBidiStrIndex>(line.size()), &base,
                                            levels.data()) == 0) {
        return "FriBidi found no levels";
    }
    if (levels != std::array<FriBidiLevel, 5>{2, 2, 1, 1, 1}) {
        return "FriBidi gave the wrong levels to digits before Arabic";
    }
    return {};
}

struct NamedCheck {
    const char* name;
    Check run;
};

} // namespace

int main() {
    constexpr std::array<NamedCheck, 7> checks{{
        {"SDL", startSdl},
        {"PNG", pngRoundTrip},
        {"MP3", mp3Playback},
        {"XML", xmlAttribute},
        {"zlib", zlibRoundTrip},
        {"JSON", jsonSum},
        {"text", textShaping},
    }};
    int failures = 0;
    for (const NamedCheck& check : checks) {
        const std::string problem = check.run();
        if (!problem.empty()) {
            std::printf("smoke: %s failed: %s\n", check.name, problem.c_str());
            ++failures;
        }
    }
    Mix_Quit();
    IMG_Quit();
    SDL_Quit();
    if (failures == 0) {
        std::printf("smoke: ok\n");
    }
    return failures == 0 ? 0 : 1;
}
