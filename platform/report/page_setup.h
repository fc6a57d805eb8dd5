/*
 * Holds a page size and four margins, with A4 defaults; a4Landscape swaps width and height, and
 * landscape() tells orientation by comparing them.
 */
#pragma once
// Paper and margins of a report, in mm.

namespace vrep {

struct PageSetup {
    double width = 210.0;
    double height = 297.0;
    double marginTop = 6.35;
    double marginBottom = 6.35;
    double marginLeft = 6.35;
    double marginRight = 6.35;

    bool landscape() const { return width > height; }
    // Subtracts only the side margins; A4 portrait gives 210 − 12.7 = 197.3.
    double printableWidth() const { return width - marginLeft - marginRight; }

    static PageSetup a4Portrait() { return PageSetup{}; }
    static PageSetup a4Landscape()
    {
        PageSetup p;
        p.width = 297.0;
        p.height = 210.0;
        return p;
    }
};

}  // namespace vrep
