// The start card's picture, made of the game's own art so that a child who cannot read yet knows
// what to do: the home screen's backdrop filling the card, the title lettering at the top and the
// home screen's play button, large, in the middle. No words: the whole card is one button, and a
// tap anywhere on it plays (lumirelle-page.js).
//
// The pictures are the packages' own, read from the game's file system (they are in before the
// card can show), at density 2 where that package came. They are decoded with createImageBitmap
// and drawn on a canvas, never shown from a blob: address, which a strict img-src refuses.
(function () {
    'use strict';
    // The game's design size and where the home screen puts its title (Main_Screen), in points
    // from the top left.
    const design = { width: 768, height: 1024 };
    const titleTop = 40;
    const pictures = { background: 'main_background', title: 'main_title', play: 'play' };

    function bitmapOf(FS, name) {
        for (const file of [`/assets/${name}@2x.png`, `/assets/${name}.png`]) {
            if (FS.analyzePath(file).exists) {
                const bytes = FS.readFile(file);
                return createImageBitmap(new Blob([bytes], { type: 'image/png' }))
                    .then((bitmap) => ({ bitmap, density: file.includes('@2x') ? 2 : 1 }));
            }
        }
        return Promise.reject(new Error(`no picture ${name}`));
    }

    /** Draws the card's picture on `canvas` (its pixels the card's box at the device's pixels). */
    async function paint(canvas) {
        const FS = window.Module && window.Module.FS;
        if (!FS) {
            return false;
        }
        const [background, title, play] = await Promise.all(
            [pictures.background, pictures.title, pictures.play].map((name) => bitmapOf(FS, name)));
        const ratio = window.devicePixelRatio || 1;
        const box = canvas.getBoundingClientRect();
        canvas.width = Math.max(1, Math.round(box.width * ratio));
        canvas.height = Math.max(1, Math.round(box.height * ratio));
        const context = canvas.getContext('2d');
        // The backdrop covers the whole card, cut at the sides or the top and bottom: the card is
        // every screen's shape, the art is 3:4.
        const cover = Math.max(canvas.width / design.width, canvas.height / design.height);
        const drawnWidth = design.width * cover;
        const drawnHeight = design.height * cover;
        context.drawImage(background.bitmap, (canvas.width - drawnWidth) / 2, (canvas.height - drawnHeight) / 2,
            drawnWidth, drawnHeight);
        // The title and the button at the size they have inside the 3:4 picture the game will show.
        const fit = Math.min(canvas.width / design.width, canvas.height / design.height);
        const titleWidth = title.bitmap.width / title.density * fit;
        const titleHeight = title.bitmap.height / title.density * fit;
        context.drawImage(title.bitmap, (canvas.width - titleWidth) / 2,
            (canvas.height - design.height * fit) / 2 + titleTop * fit, titleWidth, titleHeight);
        // Twice the home screen's own button: big enough for any finger, and plainly the thing to press.
        const playWidth = play.bitmap.width / play.density * fit * 2;
        const playHeight = play.bitmap.height / play.density * fit * 2;
        context.drawImage(play.bitmap, (canvas.width - playWidth) / 2, (canvas.height - playHeight) / 2,
            playWidth, playHeight);
        for (const picture of [background, title, play]) {
            picture.bitmap.close();
        }
        return true;
    }

    window.lumirelleCard = { paint };
})();
