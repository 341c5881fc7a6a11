#pragma once
// Where the game puts each picture (screen design points, origin bottom-left, y up, 768 x 1024)
// and the sizes chosen for them. A picture's pixel size is its size in points at scale 1, so the
// sizes here are the game's hit areas: they are chosen from the screens' layouts so that buttons
// fit small fingers without overlapping, the scroll lists stand on the screen and scroll, and the
// worn layers line up with the character they dress.

namespace lumi::assets::layout {

struct Pt {
    double x;
    double y;
};
struct Sz {
    int w;
    int h;
};
/// A head: centre and half width; the drawings of hair and accessories are in units of it.
struct Head {
    double x;
    double y;
    double r;
};

inline constexpr Sz kScreen{768, 1024};
inline constexpr Pt kCentre{384, 512};

// Home screen.
inline constexpr Pt kHomeGirl{170, 383}; // "main_eye_bg.png", the character waving
inline constexpr Sz kHomeGirlSize{300, 440};
inline constexpr Pt kHomePuppy{509, 297}; // "main_eye_bg_1.png"
inline constexpr Sz kHomePuppySize{176, 164};
inline constexpr Pt kHomeKitten{280, 295}; // "main_eye_bg_2.png"
inline constexpr Sz kHomeKittenSize{170, 164};
inline constexpr Pt kHomeBunny{585, 395}; // "main_eye_bg_3.png"
inline constexpr Sz kHomeBunnySize{270, 400};
inline constexpr Pt kButtonPanel{382, 43};
inline constexpr Sz kButtonPanelSize{724, 116};
inline constexpr Pt kMoreApps{186, 84};
inline constexpr Pt kHomeSound{555, 96};
inline constexpr Sz kRoundButtonSize{128, 128};
inline constexpr Pt kPlay{385, 100};
inline constexpr Sz kPlaySize{170, 170};
inline constexpr Pt kTitle{377, 890};
inline constexpr Sz kTitleSize{620, 206};

// Activity selection.
inline constexpr Pt kCard{384, 512};
inline constexpr Sz kCardSize{440, 600};
inline constexpr Pt kNextArrowLevel{715, 512};
inline constexpr Pt kHomeButton{60, 965};
inline constexpr Sz kHomeButtonSize{96, 96};
/// "LevelDone_next.png": the arrow of three screens and the spa's hit probe (scaled 0.1 to 0.5).
/// At 0.1 it is 14.4 points square, so an eye pad lands when dropped within 5 + 7.2 points of
/// the centre of its 10-point slot on either axis, and the box stays clear of the tray icons.
inline constexpr Sz kArrowSize{144, 144};
/// The arrow drawn inside its (larger, invisible) box, so it fits the screen at x = 715.
inline constexpr double kArrowVisibleRadius = 48.0;

// Settings panel: the four buttons stand at (64, 962); the row opens 1.2 widths apart.
inline constexpr Pt kSettingButton{64, 962};
inline constexpr Sz kSettingSize{90, 90};

// Spa.
inline constexpr Pt kSpaChar{380, 519};
inline constexpr Sz kSpaCharSize{740, 820};
inline constexpr Head kSpaHead{362.5, 640, 243};
inline constexpr Pt kSpaEyeScreenLeft{262, 642}; // eye pads land centred here
inline constexpr Pt kSpaEyeScreenRight{461, 642};
inline constexpr Pt kPimples[7] = {{295, 583}, {300, 484}, {482, 504}, {492, 585},
                                   {450, 785}, {334, 766}, {410, 443}};
inline constexpr Sz kPimpleSize{30, 30};
inline constexpr Pt kShadowLeft{269, 614};  // "Left_eye_sedow.png"
inline constexpr Pt kShadowRight{455, 613}; // "Rigth_eye_Sedow.png"
inline constexpr Sz kShadowSize{112, 42};
inline constexpr Pt kBrowLeftFile{469, 715}; // "brow_left.png": the character's left, the screen's right
inline constexpr Pt kBrowRightFile{263, 715};
inline constexpr Sz kBrowSize{132, 50};
inline constexpr Pt kMask1{371, 605};
inline constexpr Pt kMask23{368, 624};
inline constexpr Sz kMaskSize{480, 440};
inline constexpr Pt kTowel{353, 775};
inline constexpr Sz kTowelSize{590, 384};
inline constexpr Pt kWaterDrops{371, 605};
inline constexpr Sz kWaterDropsSize{420, 420};
inline constexpr Pt kDirt1{366, 628};
inline constexpr Sz kDirt1Size{86, 46};
inline constexpr Pt kDirt2{387, 590};
inline constexpr Sz kDirt2Size{74, 50};
inline constexpr Sz kPluckedHairSize{18, 44};
inline constexpr Pt kSpaPanel{384, -10}; // anchor (0.5, 0)
inline constexpr Sz kSpaPanelSize{768, 196};
inline constexpr Pt kSpaNextArrow{708, 60};
inline constexpr Pt kSpaPrevArrow{60, 60};
/// Tray icons; the icon of tool 7 at x = 173 keeps clear of the left arrow's box (x < 132).
inline constexpr Sz kSpaIconSize{82, 82};
/// Icon points and, for tools that rest in the tray, their spots (page coordinates).
inline constexpr Pt kSpaIconPoint[13] = {{0, 0},     {226, 137}, {516, 116}, {230, 80}, {530, 116},
                                         {180, 120}, {504, 60},  {173, 80},  {396, 62}, {566, 117},
                                         {250, 76},  {511, 76},  {396, 102}};
inline constexpr Sz kMaskToolSize{124, 124};
inline constexpr Sz kShowerSize{230, 230};
/// The shower picture stands 40 left of and 50 above the finger; its spray leaves from 60 left
/// and 110 above the finger toward the probe 125 left of it.
inline constexpr Pt kShowerFingerLocal{40, -50};
inline constexpr Pt kShowerHeadLocal{-20, 60};
inline constexpr Pt kShowerProbeLocal{-85, -49};
inline constexpr Sz kSteamerSize{150, 348};
inline constexpr Pt kSteamerNozzleLocal{-1, 150};
inline constexpr Sz kPimpleToolSize{244, 64};
inline constexpr Pt kPimpleToolTipLocal{-105, -8};
inline constexpr Sz kTweezersSize{204, 64};
inline constexpr Pt kTweezersTipLocal{80, 4}; // picture 40 right of the finger, tip 120 right
inline constexpr Sz kShadowToolSize{212, 64};
inline constexpr Pt kShadowToolTipLocal{-90, 10};
inline constexpr Sz kTowelToolSize{120, 96};
inline constexpr Sz kEyePadSize{90, 72};

// Makeup.
inline constexpr Pt kMakeupChar{380, 482};
inline constexpr Sz kMakeupCharSize{540, 1010};
inline constexpr Head kMakeupHead{364, 600, 200};
inline constexpr Pt kMakeupEyeLeft{280, 604}; // screen left
inline constexpr Pt kMakeupEyeRight{448, 604};
inline constexpr Pt kEyeBack{362, 605};
inline constexpr Sz kEyeBackSize{300, 100};
inline constexpr Pt kMakeupBottomPanel{385, 68};
inline constexpr Sz kMakeupBottomPanelSize{768, 150};
inline constexpr Sz kMakeupButtonSize{100, 100};
inline constexpr Pt kMakeupButton[11] = {{230, 55},  {540, 73},  {270, 65},  {548, 90},
                                         {249, 120}, {509, 110}, {235, 100}, {497, 102},
                                         {202, 105}, {505, 88},  {400, 60}};
/// Side tray at (700, 570): its list stands at 0.7 of its width less half the view (variant
/// width + 30), so tray and variant widths keep the list on the screen (right edge 768 - 0.6).
inline constexpr Pt kMakeupSidePanel{700, 570};
inline constexpr Sz kMakeupSidePanelSize{92, 760};
inline constexpr Sz kMakeupVariantSize{68, 96};
inline constexpr Pt kMakeupWorn[12] = {{0, 0},     {344, 400}, {370, 475}, {362, 600},
                                       {362, 613}, {362, 604}, {368, 442}, {365, 665},
                                       {364, 622}, {366, 432}, {317, 124}, {353, 885}};
inline constexpr Sz kMakeupWornSize[12] = {{0, 0},     {652, 1048}, {352, 156}, {252, 84},
                                           {348, 128}, {344, 104},  {140, 84},  {292, 60},
                                           {324, 104}, {496, 260},  {252, 470}, {432, 338}};

// Dress-up.
inline constexpr Pt kDressBody{401, 487};
inline constexpr Sz kDressBodySize{440, 860};
inline constexpr Head kDressHead{345, 830, 78};
inline constexpr Sz kDressButtonSize{96, 96};
inline constexpr Pt kDressButton[7] = {{65, 840}, {65, 735}, {65, 625}, {65, 515},
                                       {65, 405}, {65, 295}, {65, 185}};
inline constexpr Pt kDressSidePanel{683, 495};
inline constexpr Sz kDressSidePanelSize{136, 860};
inline constexpr Sz kDressVariantSize{84, 112};
inline constexpr Pt kDressWorn[8] = {{0, 0},     {336, 461}, {342, 813}, {346, 926},
                                     {348, 820}, {354, 748}, {572, 599}, {328, 171}};
inline constexpr Sz kDressWornSize[8] = {{0, 0},     {328, 564}, {244, 360}, {172, 112},
                                         {204, 160}, {84, 104},  {84, 156},  {156, 124}};

} // namespace lumi::assets::layout
