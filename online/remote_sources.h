#pragma once
// The default remote sources of the b-deck and automatic-update windows: where the public
// ATCF servers and the maker's mirror keep the current best-track (DAT) and forecast (FST)
// files. The windows offer them as the items of their source boxes.
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

inline constexpr std::string_view kAtcfFtpHost = "ftp.nhc.noaa.gov";
inline constexpr std::string_view kAtcfWebHost = "www.ssd.noaa.gov";
inline constexpr std::string_view kMakerWebHost = "www.vantorel.invalid";

// FTP folder, the two web directory pages (newest first) and the maker's mirror page.
const std::vector<std::string>& DefaultDatSources();
// FTP folder, the two web folders and the maker's forecast folder.
const std::vector<std::string>& DefaultFstSources();

}  // namespace vantorel
