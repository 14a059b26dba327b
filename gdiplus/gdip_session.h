#pragma once
// The drawing-library session, the status of the last library call and its message text,
// and the binding of library routines by name at run time (libgdiplus is never linked).
#include <cstdint>
#include <string>

namespace vantorel {

// Status codes of the drawing library that the layer itself sets or callers test.
inline constexpr int kGdipOk = 0;
inline constexpr int kGdipInvalidParameter = 2;
inline constexpr int kGdipOutOfMemory = 3;
inline constexpr int kGdipNotImplemented = 6;
inline constexpr int kGdipWin32Error = 7;  // also what the library reports when a file cannot be written
inline constexpr int kGdipFileNotFound = 10;
inline constexpr int kGdipUnknownImageFormat = 13;
inline constexpr int kGdipFontFamilyNotFound = 14;

// Status of the most recent library call made by a wrapper operation (success included).
extern int GdipStatus;
// Session token from GdiplusStartup; 0 when the library is not started.
extern std::uintptr_t GdiplusToken;

// The shared object that stands in for "Gdiplus.dll".
inline constexpr const char* kGdiplusLibrary = "libgdiplus.so.0";

// Loads the library on a thread of its own, for idle time such as the splash's fade, so the
// first routine bound later finds it loaded instead of waiting for it and its own libraries.
// Nothing else changes: a library that cannot be loaded is reported where it is first used.
void BeginGdiplusLibraryLoad();

// Starts the library; a failed start is not reported (later calls fail with the library's
// own status). Returns the token, also kept in GdiplusToken.
std::uintptr_t GdipSessionStartup(int version = 1);
// Without a token: stops the session of GdiplusToken and clears it (twice stops once).
// Every drawing object still holding a native object is released, graphics before images.
// libgdiplus's own GdiplusShutdown is not called: it aborts the process in fontconfig once
// text has been drawn, and only frees caches of a process about to end.
void GdipSessionShutdown();
// With a token: stops that session, GdiplusToken is left as it is.
void GdipSessionShutdown(std::uintptr_t token);
// True after a shutdown and before the next startup: releases then only forget the pointer.
bool GdipSessionStopped();

// Message of the current GdipStatus ("" for Ok, "未知错误" for codes outside the table).
std::string GdipStatusText();
std::string GdipStatusTextOf(int status);

// Binds a routine of a library by name; "#<n>" names an ordinal, which a shared object does
// not have, so it cannot be bound. Libraries stay loaded for the rest of the process. A routine
// that cannot be bound is a runtime error with the message naming library and routine.
void* BindLibraryRoutine(const std::string& library, const std::string& routine);
// The same without the runtime error: null when the routine cannot be bound.
void* TryBindLibraryRoutine(const std::string& library, const std::string& routine);
// The runtime-error message for a routine that cannot be bound (an empty library name gives
// the shorter form).
std::string RoutineNotFoundMessage(const std::string& library, const std::string& routine);

}  // namespace vantorel
