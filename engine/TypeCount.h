#pragma once
// How many questions of a type the chosen chapter sections and abilities hold, counted with one
// grouped read of the bank rather than one scan per section and ability.
#include "engine/clsRegEx.h"

#include <QString>
#include <QStringList>
#include <optional>

// `sections` and `abilities` hold names only (no trailing empty element); a question counts once
// however often its section's name is given (two sections of one name share their questions). None when the
// bank cannot be read.
std::optional<qint64> CountTypeQuestions(_clsRegEx& engine, const QStringList& sections,
                                         const QStringList& abilities, const QString& type);
