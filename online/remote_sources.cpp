/*
 * Builds the default DAT and FST source lists from the host constants once, on first call. Every
 * later call returns a reference to the same static vector.
 */
#include "online/remote_sources.h"

namespace vantorel {

const std::vector<std::string>& DefaultDatSources() {
  static const std::vector<std::string> sources = {
      "ftp://" + std::string(kAtcfFtpHost) + "/atcf/btk/",
      "https://" + std::string(kAtcfWebHost) + "/PS/TROP/DATA/ATCF/JTWC/?C=M;O=D",
      "https://" + std::string(kAtcfWebHost) + "/PS/TROP/DATA/ATCF/NHC/?C=M;O=D",
      "https://" + std::string(kMakerWebHost) + "/atcf/temp/?C=M;O=D",
  };
  return sources;
}

const std::vector<std::string>& DefaultFstSources() {
  static const std::vector<std::string> sources = {
      "ftp://" + std::string(kAtcfFtpHost) + "/atcf/fst/",
      "https://" + std::string(kAtcfWebHost) + "/PS/TROP/DATA/ATCF/JTWC/",
      "https://" + std::string(kAtcfWebHost) + "/PS/TROP/DATA/ATCF/NHC/",
      "https://" + std::string(kMakerWebHost) + "/Service/fst/",
  };
  return sources;
}

}  // namespace vantorel
