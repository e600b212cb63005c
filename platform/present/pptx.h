#pragma once
// .pptx files: what the model holds, written as PowerPoint 2007 and later write it, and read
// back from our files and from files other programs saved. A presentation read from a file is
// written back with everything its package held, changed only where the model changed.
#include "platform/present/model.h"

#include <QByteArray>
#include <QString>

namespace present {

// All parts of one presentation together, uncompressed.
constexpr qint64 kMaxPresentationPackage = 512LL << 20;

// Reads a .pptx package from memory; on failure the model is left empty and `error` says why.
bool ReadPptx(const QByteArray& data, PresModel& model, QString* error);
QByteArray WritePptx(const PresModel& model);

// A file by its content; writing goes through a temporary file and a rename.
bool LoadPresentationFile(const QString& path, PresModel& model, QString* error);
bool SavePresentationFile(const QString& path, const PresModel& model, QString* error);

} // namespace present
