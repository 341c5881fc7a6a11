#pragma once
// The host activity's share-finished callback. It may arrive on any thread; it ignores its two
// arguments (the host's usual environment and calling object) and only tells the bridge the
// share is done, which clears the atomic `isShareRunning`.

extern "C" __attribute__((visibility("default"))) void saveShareCallback(void* hostEnvironment,
                                                                         void* hostObject);
