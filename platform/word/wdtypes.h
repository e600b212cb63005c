#pragma once
// Word's constants, with Word's values, and the names of the object model's classes.
#include "platform/word/model.h"

namespace word {

enum WdUnits {
    wdCharacter = 1,
    wdWord = 2,
    wdSentence = 3,
    wdParagraph = 4,
    wdLine = 5,
    wdStory = 6,
    wdCell = 12
};
enum WdMovementType { wdMove = 0, wdExtend = 1 };
enum WdCollapseDirection { wdCollapseEnd = 0, wdCollapseStart = 1 };
enum WdSaveOptions { wdDoNotSaveChanges = 0, wdSaveChanges = -1, wdPromptToSaveChanges = -2 };
enum WdWindowState { wdWindowStateNormal = 0, wdWindowStateMaximize = 1, wdWindowStateMinimize = 2 };
enum WdParagraphAlignment {
    wdAlignParagraphLeft = 0,
    wdAlignParagraphCenter = 1,
    wdAlignParagraphRight = 2,
    wdAlignParagraphJustify = 3,
    wdAlignParagraphDistribute = 4
};
enum WdUnderline { wdUnderlineNone = 0, wdUnderlineSingle = 1, wdUnderlineDouble = 3 };
enum WdLineSpacing {
    wdLineSpaceSingle = 0,
    wdLineSpace1pt5 = 1,
    wdLineSpaceDouble = 2,
    wdLineSpaceAtLeast = 3,
    wdLineSpaceExactly = 4,
    wdLineSpaceMultiple = 5
};
enum WdViewType { wdNormalView = 1, wdOutlineView = 2, wdPrintView = 3, wdWebView = 6 };
enum WdInformation { wdWithInTable = 12 };
enum WdFindWrap { wdFindStop = 0, wdFindContinue = 1, wdFindAsk = 2 };
enum WdReplace { wdReplaceNone = 0, wdReplaceOne = 1, wdReplaceAll = 2 };
enum WdColor { wdColorAutomatic = -16777216, wdColorRed = 255, wdColorBlue = 0xFF0000 };
constexpr int wdUndefined = 9999999;
constexpr int wdToggle = 9999998;
// Word's True and False.
constexpr int True = -1, False = 0;

class Application;
class Document;
class Documents;
class Range;
class Selection;
class Paragraphs;
class Paragraph;
class Fields;
class Find;
class Replacement;
class Bookmarks;
class Bookmark;
class Hyperlinks;
class Hyperlink;
class Options;
class Field;
class Font;
class ParagraphFormat;
class Window;
class View;
class DocImpl;
class DocumentPane;
class Tables;
class InlineShapes;
class Shapes;
class ShapeRange;
class PageSetup;
class Sections;
class HeaderFooter;
class CommandBar;
class Cells;
class Rows;

struct RangeData;

} // namespace word
