#pragma once
// Documents and pictures of the sample data, written as a teacher's program would store them.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QTemporaryDir;

namespace sample {

// A small figure as PNG bytes: a lever when `what` names one (杠杆), else a circuit.
QByteArray figure(const QString& what);

// A document: one paragraph a line; "#" in front of a line puts a LISTNUM field there,
// "{EQ ...}" is a formula field, "[表]a|b;c|d" a table and "[图]说明" a figure.
bool writeDocument(const QString& file, const QStringList& lines);
// A graphics category of the drawing board: the figures of "[图]说明" lines side by side in
// one paragraph, as the drawing board keeps its pictures.
bool writeFigures(const QString& file, const QStringList& lines);

// The arguments of a sample tool run as `tool <program folder> <source> <template>`, after
// making the program folder's data folder, pointing App.Path at the program folder and the
// registry and settings of the run at the throwaway `root`, and scripting the boxes. Empty
// when an argument is missing.
QStringList ToolArguments(int argc, char** argv, const QTemporaryDir& root);

} // namespace sample
