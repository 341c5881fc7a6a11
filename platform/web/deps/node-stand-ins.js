// Stand-ins for what the smoke program needs from a browser when it runs under node.
//
// Node 18 and later have a fetch() that takes no file paths, and emcc 3.1.6's loader uses fetch()
// whenever it exists: without it, the loader reads the .wasm file from disk instead.
//
// Node has no Web Audio and no document. The smoke program still opens SDL's own Web Audio driver
// against this stand-in, so the JavaScript that driver needs at link time (autoResumeAudioContext,
// dynCall) is really linked and called; Module.pumpAudio plays the part of the browser asking for
// the next buffers.
if (typeof process === 'object' && typeof window === 'undefined') {
    globalThis.fetch = undefined;
}
if (typeof AudioContext === 'undefined' && typeof process === 'object') {
    globalThis.document = globalThis.document || {
        getElementById: function() { return null; },
        addEventListener: function() {},
    };
    // SDL looks for a microphone through navigator; none is there.
    globalThis.navigator = globalThis.navigator || {};
    globalThis.AudioContext = class {
        constructor() {
            this.sampleRate = 44100;
            this.state = 'running';
            this.currentTime = 0;
            this.destination = {};
        }
        createScriptProcessor(bufferSize, inputs, outputs) {
            return {
                bufferSize: bufferSize,
                channels: outputs,
                onaudioprocess: null,
                connect: function() {},
                disconnect: function() {},
            };
        }
        resume() { return Promise.resolve(); }
        suspend() { return Promise.resolve(); }
        close() { return Promise.resolve(); }
    };
}

Module['pumpAudio'] = function(blocks) {
    var node = Module['SDL2'] && Module['SDL2'].audio && Module['SDL2'].audio.scriptProcessorNode;
    if (!node || !node.onaudioprocess) {
        throw new Error('SDL did not set up its Web Audio output');
    }
    for (var i = 0; i < blocks; ++i) {
        var channels = [];
        for (var c = 0; c < node.channels; ++c) {
            channels.push(new Float32Array(node.bufferSize));
        }
        node.onaudioprocess({
            outputBuffer: {
                numberOfChannels: node.channels,
                length: node.bufferSize,
                getChannelData: function(c) { return channels[c]; },
            },
        });
    }
};
