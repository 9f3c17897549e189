// The table of the exports and what is read from it.
#include "exports/export_formats.h"

#include <algorithm>
#include <array>

#include "exports/adif.h"
#include "exports/cabrillo.h"
#include "exports/report_page.h"

namespace {

// A script has no one to answer the dialog: its entry has the answers empty.
void WriteCabrilloFor(ExportFor who) {
    if (who == ExportFor::Operator) {
        PrintLogDialog();
        return;
    }
    ResetCabrilloAnswers();
    WriteCabrillo("");
}

void WriteAdifFor(ExportFor) { WriteAdif(); }

constexpr ExportFormat Formats[] = {
    {"cabrillo", ".CBR", {"PRINTLOG", "CABRILLO LOG OK -> ", 20, true}, WriteCabrilloFor},
    {"adif", ".ADI", {"ADIF", "Conversion ready -> ", 19, false}, WriteAdifFor},
};

constexpr auto Extensions = [] {
    std::array<std::string_view, std::size(Formats) + 1> extensions{};
    std::transform(std::begin(Formats), std::end(Formats), extensions.begin(),
                   [](const ExportFormat& format) { return format.Extension; });
    extensions.back() = ReportExtension;
    return extensions;
}();

} // namespace

std::span<const ExportFormat> ExportFormats() { return Formats; }

const ExportFormat* FindExportFormat(std::string_view word) {
    for (const ExportFormat& format : Formats)
        if (format.Word == word) return &format;
    return nullptr;
}

std::span<const std::string_view> WrittenFileExtensions() { return Extensions; }
