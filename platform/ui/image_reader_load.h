#pragma once
// Qt's picture readers come as plugins, found and loaded the first time any picture is read
// through Qt (the first menu bar reads its extension button's icon so: some milliseconds). The
// start lets a worker do it while the splash fades in.
namespace vantorel {

// Call once the application object exists. A second call while one runs does nothing.
void BeginImageReaderLoad();

// Waits for the load begun (if any); call before the application object goes.
void FinishImageReaderLoad();

}  // namespace vantorel
