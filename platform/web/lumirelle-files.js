// The site's file name for each name the build gives a file: none differ in the build's own
// site. A bundle for a static host (platform/web/bundle.py) writes this file again with the
// program and the asset packages under names made of their contents' hash, which a host may let
// browsers keep for a year. The page, the packages' loaders (through Module.locateFile) and the
// service worker look every such name up here; this file itself is always revalidated.
self.lumirelleFiles = {};
