#pragma once
#include <QString>

namespace win {

// sndPlaySound(file, SND_ASYNC | SND_NODEFAULT): returns at once; false when the file cannot
// be read as WAV. Silent when there is no sound server.
bool PlaySoundAsync(const QString& wavFile);

} // namespace win
