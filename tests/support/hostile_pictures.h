#pragma once
// Picture files whose headers once made the program's readers disagree, each with what every
// reader must now make of it: the header reader, the decoders and both canvases.
#include <string>
#include <vector>

#include "mapview/picture_header.h"

namespace vantorel::testing {

struct HostilePicture {
  std::string name;
  std::string bytes;
  PictureSize header;    // what ReadPictureSize gives
  bool ours = false;     // DecoderReadsPictureKind: our decoders read the kind
  bool decodes = false;  // our decoders decode it: both canvases take it, at the header's size
  bool qt_only = false;  // a kind only Qt's readers read: the real canvas takes it, the recording one not
};

std::vector<HostilePicture> HostilePictures();

}  // namespace vantorel::testing
