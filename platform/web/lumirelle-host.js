// The page's side of the game's host (platform/web/BrowserPage): the cards a grown-up taps after
// passing the game's parental gate, and the browser's back button.
//
// A browser runs the Web Share API, and may start a download or open a tab, only inside a tap of
// the reader's, and the game's gate is passed on the canvas. So the host asks the page for a card
// over the canvas, and the grown-up's tap on it is the gesture:
//   - the share card (#share-card): the picture, Share (navigator.share with the picture as a file,
//     where navigator.canShare says files can go) or Save (a download), and Cancel. Its end goes
//     back to the game once (lumi_share_finished: 0 shared, 1 saved, 2 cancelled, 3 failed).
//   - the link card (#link-card): a link that opens the address in a new tab with no way back to
//     this page (rel="noopener noreferrer"; window.open(..., 'noopener') gives null whether or not
//     a tab opened, so a blocked pop-up could not even be told), and Cancel.
// Escape or the browser's back on a card is its Cancel; keys never reach the game under a card.
//
// The browser's back: the page keeps one history entry of its own in front of where it was
// opened. Going back from it is the game's back key (lumi_back), and the entry is put back at
// once, so the page is never left by a back press.
(function () {
    'use strict';
    const ShareEnd = { shared: 0, saved: 1, cancelled: 2, failed: 3 };

    // The cards' looks are in lumirelle.css: a page under a strict style policy takes no style
    // element made here.

    // The cards' words, in the page's language (lumirelle-page.js).
    const say = (english, values) => (window.lumirellePage ? window.lumirellePage.say(english, values) : english);

    // The card on the screen: { element, cancel() }, or null.
    let open = null;

    function callGame(name, types, values) {
        window.Module.ccall(name, null, types, values);
    }

    function button(id, text, className) {
        const element = document.createElement('button');
        element.type = 'button';
        element.id = id;
        element.textContent = text;
        if (className) {
            element.className = className;
        }
        return element;
    }

    function showCard(id, label, parts, cancel) {
        if (open) {
            open.cancel();
        }
        const element = document.createElement('div');
        element.id = id;
        element.className = 'host-card';
        element.setAttribute('role', 'dialog');
        element.setAttribute('aria-label', label);
        element.append(...parts);
        document.body.appendChild(element);
        open = { element, cancel };
        return element;
    }

    function closeCard(element) {
        if (open && open.element === element) {
            open = null;
        }
        element.remove();
    }

    function offerShare(path, name) {
        let bytes;
        try {
            bytes = window.Module.FS.readFile(path);
        } catch (error) {
            console.warn(`share: cannot read ${path}: ${error}`);
            callGame('lumi_share_finished', ['number'], [ShareEnd.failed]);
            return;
        }
        const blob = new Blob([bytes], { type: 'image/png' });
        const file = new File([blob], name, { type: 'image/png' });
        let canShare = false;
        try {
            canShare = typeof navigator.share === 'function' && typeof navigator.canShare === 'function' &&
                navigator.canShare({ files: [file] });
        } catch {
            canShare = false;
        }
        const address = URL.createObjectURL(blob);
        // Drawn from the bytes rather than shown from the blob's address: a strict policy's
        // img-src of 'self' refuses blob: pictures, and a decoded bitmap needs no address at all.
        const picture = document.createElement('canvas');
        picture.id = 'share-picture';
        picture.setAttribute('role', 'img');
        picture.setAttribute('aria-label', say('The picture to share'));
        createImageBitmap(blob).then((bitmap) => {
            picture.width = bitmap.width;
            picture.height = bitmap.height;
            picture.getContext('2d').drawImage(bitmap, 0, 0);
            bitmap.close();
        }, (error) => console.warn(`share: cannot show ${path}: ${error}`));
        const note = document.createElement('p');
        note.id = 'share-note';
        note.textContent = canShare ? say('Share this picture?') : say('Save this picture?');
        const go = button('share-go', canShare ? say('Share') : say('Save'));
        const cancelButton = button('share-cancel', say('Cancel'), 'host-cancel');
        const buttons = document.createElement('div');
        buttons.className = 'host-buttons';
        buttons.append(go, cancelButton);

        let ended = false;
        const end = (how) => {
            if (ended) {
                return;
            }
            ended = true;
            closeCard(card);
            // A download reads the address after the click returns: it goes a while later.
            setTimeout(() => URL.revokeObjectURL(address), 60 * 1000);
            callGame('lumi_share_finished', ['number'], [how]);
        };
        const save = () => {
            const link = document.createElement('a');
            link.href = address;
            link.download = name;
            link.hidden = true;
            document.body.appendChild(link);
            link.click();
            link.remove();
            end(ShareEnd.saved);
        };
        go.addEventListener('click', () => {
            if (!canShare) {
                save();
                return;
            }
            go.disabled = true;
            navigator.share({ files: [file], title: 'Lumirelle' }).then(
                () => end(ShareEnd.shared),
                (error) => {
                    if (error && error.name === 'AbortError') {
                        end(ShareEnd.cancelled);
                        return;
                    }
                    // The system would not take it (no share target, no gesture left): a download
                    // still gets the picture out, with one more tap.
                    console.warn(`share: ${error}; offering a download instead`);
                    canShare = false;
                    go.disabled = false;
                    go.textContent = say('Save');
                    note.textContent = say('Sharing did not work. Save this picture?');
                });
        });
        cancelButton.addEventListener('click', () => end(ShareEnd.cancelled));
        const card = showCard('share-card', say('Share the picture'), [picture, note, buttons],
            () => end(ShareEnd.cancelled));
    }

    function offerLink(url) {
        const note = document.createElement('p');
        note.textContent = say('Open this page in a new tab?');
        const where = document.createElement('p');
        where.id = 'link-address';
        where.textContent = url;
        const link = document.createElement('a');
        link.id = 'link-open';
        link.href = url;
        link.target = '_blank';
        link.rel = 'noopener noreferrer';
        link.textContent = say('Open');
        const cancelButton = button('link-cancel', say('Cancel'), 'host-cancel');
        const buttons = document.createElement('div');
        buttons.className = 'host-buttons';
        buttons.append(link, cancelButton);
        const card = showCard('link-card', say('Open a page'), [note, where, buttons], () => closeCard(card));
        // The tab opens after the click's own handlers: the card goes once it has.
        link.addEventListener('click', () => setTimeout(() => closeCard(card), 0));
        cancelButton.addEventListener('click', () => closeCard(card));
    }

    // While a card is up it has the keys: Escape is its Cancel, and neither the press nor the
    // release reaches the game (SDL listens further along, so this capture comes first).
    for (const kind of ['keydown', 'keyup', 'keypress']) {
        window.addEventListener(kind, (event) => {
            if (!open) {
                return;
            }
            event.stopImmediatePropagation();
            if (kind === 'keydown' && event.key === 'Escape') {
                event.preventDefault();
                open.cancel();
            }
        }, true);
    }

    function guardHistory() {
        history.pushState({ lumirelle: 'back' }, '');
    }

    window.addEventListener('lumirelle-ready', () => {
        guardHistory();
        // Chromium's back button skips an entry a page added before anyone touched it; one added
        // inside a tap is kept. So the first tap or key press adds the entry again (one more is
        // harmless: every back from it puts it back).
        const activation = navigator.userActivation;
        if (activation && !activation.isActive) {
            const kinds = ['pointerdown', 'pointerup', 'touchend', 'keydown', 'click'];
            const again = (event) => {
                if (!event.isTrusted || !activation.isActive) {
                    return;
                }
                for (const kind of kinds) {
                    window.removeEventListener(kind, again, true);
                }
                guardHistory();
            };
            for (const kind of kinds) {
                window.addEventListener(kind, again, true);
            }
        }
        window.addEventListener('popstate', () => {
            if (open) {
                open.cancel();
            } else {
                callGame('lumi_back', [], []);
            }
            guardHistory();
        });
    });

    window.Module = window.Module || {};
    window.Module.lumirelleHost = { offerShare, offerLink };
})();
