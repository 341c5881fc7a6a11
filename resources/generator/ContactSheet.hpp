#pragma once
// One sheet with every generated picture and its name, grouped by screen, on a checkerboard
// so transparency shows. A reduced copy goes into the documentation.

#include <cairo.h>
#include <string>
#include <vector>

namespace lumi::assets {

class ContactSheet {
public:
    static constexpr int kColumns = 14;
    static constexpr int kCellWidth = 170;
    static constexpr int kThumbWidth = 160;
    static constexpr int kThumbHeight = 150;

    ContactSheet() = default;
    ~ContactSheet();
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    /// A copy of `picture` scaled to fit a cell (never enlarged past twice its size).
    static cairo_surface_t* thumbnail(cairo_surface_t* picture);

    /// Takes ownership of `thumb`.
    void add(const std::string& section, const std::string& name, int width, int height,
             cairo_surface_t* thumb);
    /// Writes the full sheet and a copy reduced to `smallWidth` pixels across.
    bool write(const std::string& path, const std::string& smallPath, int smallWidth) const;

private:
    struct Cell {
        std::string section;
        std::string name;
        int width;
        int height;
        cairo_surface_t* thumb;
    };
    std::vector<Cell> cells_;
};

} // namespace lumi::assets
