#pragma once
// The dashboard's files, built into the program from web/ and the charting
// library installed there (web/dashboard.cmake writes their definition).
#include <span>
#include <string_view>

namespace bookar::collector {

struct DashboardFile {
    std::string_view name;  // served as "/NAME"
    std::string_view contentType;
    std::string_view body;
};

std::span<const DashboardFile> dashboardFiles();

}  // namespace bookar::collector
