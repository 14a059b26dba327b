/*
 * Checks how line-set text becomes canvas commands: each record is a name, a five-number pen
 * (red/green/blue/width/style) and four coordinates (latitude/longitude pairs), split by bars and
 * ended by CRLF. DrawLineSetText is run on a RecordingCanvas and the pen commands and line ends it
 * records are compared command by command. Other tests check that coordinates scale with the
 * canvas size and that DrawLineSet reads "Line.set" from the program folder and returns how many
 * lines it drew.
 */
#include "mapview/draw/line_set.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mapview/recording_canvas.h"
#include "platform/file_io.h"
#include "platform/program_folder.h"

namespace vantorel {
namespace {

// The default 1800x900 canvas gives 5 px per degree, with latitude 0 at y 450.
std::vector<std::string> Draw(const std::string& text, int width = 1800, int height = 900) {
  RecordingCanvas canvas(width, height);
  DrawLineSetText(canvas, text);
  return canvas.Commands();
}

using Lines = std::vector<std::string>;

TEST(LineSetTest, Cases) {
  struct Case {
    const char* name;
    std::string text;
    // Pen commands followed by at most one line; an empty list means the record drew nothing.
    Lines commands;
  } cases[] = {
      {"equator",
       "Equator|255/0/0/1/1|0/0/0/359.9\r\n",
       {"pen_colour 0x0000FF", "pen_width 1", "pen_style 1", "line 0 450 1800 450"}},
      {"both ends on one meridian",
       "M|0/0/255/2/3|0/-180/0/180",
       {"pen_colour 0xFF0000", "pen_width 2", "pen_style 3", "line 900 450 900 450"}},
      {"minus zero is west",
       "W|1/2/3/1/1|10/-0/-10/-0",
       {"pen_colour 0x030201", "pen_width 1", "pen_style 1", "line 1800 400 1800 500"}},
      {"west longitudes",
       "W|0/0/0/1/1|30/-60/-30/-90.5",
       {"pen_colour 0x000000", "pen_width 1", "pen_style 1", "line 1500 300 1348 600"}},
      {"pen with four numbers skips the line",
       "A|1/2/3/4|0/0/0/10\r\nB|9/9/9/1/1|0/0/0/10",
       {"pen_colour 0x090909", "pen_width 1", "pen_style 1", "line 0 450 50 450"}},
      {"three coordinates keep the pen",
       "A|1/2/3/4/5|0/0/0\r\nB",
       {"pen_colour 0x030201", "pen_width 4", "pen_style 5"}},
      {"fewer than three parts", "just a name\r\nname|1/1/1/1/1\r\n\r\n", {}},
      {"text after a third bar is dropped",
       "A|0/0/0/1/1|0/0/0/10|0/0/0/20",
       {"pen_colour 0x000000", "pen_width 1", "pen_style 1", "line 0 450 50 450"}},
      {"a lone LF does not end a line",
       "A|0/0/0/1/1|0/0/0/10\nB|1/1/1/1/1|0/0/0/20\r\n",
       {"pen_colour 0x000000", "pen_width 1", "pen_style 1", "line 0 450 50 450"}},
      {"numbers that do not parse read 0",
       "A|x/300/-4/abc/1|n/10/s/20",
       {"pen_colour 0x00FF00", "pen_width 0", "pen_style 1", "line 50 450 100 450"}},
      {"empty pieces count", "A||0/0/0/1/1", {}},
      {"empty file", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Draw(c.text), c.commands) << c.name;
}

TEST(LineSetTest, ScalesWithTheCanvas) {
  const std::string text = "G|0/0/0/1/1|30/90/-30/180";
  // Latitude 30 and longitude 90 give y 450-150=300 and x 450; doubling the canvas doubles every
  // end.
  EXPECT_EQ(Draw(text, 1800, 900).back(), "line 450 300 900 600");
  EXPECT_EQ(Draw(text, 3600, 1800).back(), "line 900 600 1800 1200");
}

TEST(LineSetTest, ReadsTheProgramFolderFile) {
  const std::string folder = PrivateTempFolder() + "/lineset_test";
  ASSERT_TRUE(MakeDirectoryPath(folder));
  SetProgramFolder(folder);
  RecordingCanvas canvas(1800, 900);
  // Removes any earlier file so the first call sees none.
  RemoveFile(folder + "/Line.set");
  EXPECT_EQ(DrawLineSet(canvas), 0);  // missing file: nothing
  EXPECT_TRUE(canvas.Commands().empty());
  ASSERT_TRUE(WriteFileAtomic(folder + "/Line.set",
                              "Equator|255/0/0/1/1|0/0/0/359.9\r\nTropic|0/0/255/1/2|23.5/0/23.5/359.9\r\n"));
  // For Tropic, latitude 23.5 gives y 450-117.5=332.5, recorded as 333.
  EXPECT_EQ(DrawLineSet(canvas), 2);
  EXPECT_EQ(canvas.CommandsOf({"line"}), (Lines{"line 0 450 1800 450", "line 0 333 1800 333"}));
  // The pen is left as the last record set it.
  EXPECT_EQ(canvas.PenStyle(), 2);
  EXPECT_EQ(canvas.PenColour(), 0xFF0000u);
  // Resets the folder so later tests do not read this one.
  SetProgramFolder("");
}

}  // namespace
}  // namespace vantorel
