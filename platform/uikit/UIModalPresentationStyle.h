#pragma once

// How a presented screen covers the one below it.
enum class UIModalPresentationStyle {
    // The screen's own choice: a page sheet for ordinary screens, alerts their own.
    automatic,
    // Covers the whole window; the screen below leaves view.
    fullScreen,
    // A card from near the top in the compact width, a centred form in the regular width.
    pageSheet,
    // A centred form in the regular width, a card in the compact width.
    formSheet,
    // Covers the whole window, and the screen below stays in view under it.
    overFullScreen,
    // Anchored at a source view in the regular width; a sheet from the bottom in the compact.
    popover,
};
