#pragma once
// The presentation object model's handles and PowerPoint's constants.
#include <memory>

namespace present {

class Application;
class Presentations;
class Presentation;
class Slides;
class Slide;
class Shapes;
class Shape;
class ShapeRange;
class TextFrame;
class TextRange;
class Font;
class OLEFormat;
class DocumentWindow;
class View;
class Selection;
class PresImpl;
class PresentationWindow;
struct ShapeItem;

enum PpSaveAsFileType { ppSaveAsPresentation = 1, ppSaveAsDefault = 11, ppSaveAsOpenXMLPresentation = 24 };
enum MsoTriState { msoFalse = 0, msoTrue = -1, msoTriStateMixed = -2 };
enum PpSlideLayout { ppLayoutTitle = 1, ppLayoutText = 2, ppLayoutTitleOnly = 11, ppLayoutBlank = 12 };
constexpr int kMaxLayout = 36;
enum MsoTextOrientation { msoTextOrientationHorizontal = 1 };
enum PpSelectionType {
    ppSelectionNone = 0,
    ppSelectionSlides = 1,
    ppSelectionShapes = 2,
    ppSelectionText = 3
};
enum PpPasteDataType {
    ppPasteDefault = 0,
    ppPasteBitmap = 1,
    ppPasteEnhancedMetafile = 2,
    ppPasteMetafilePicture = 3,
    ppPasteGIF = 4,
    ppPasteJPG = 5,
    ppPastePNG = 6,
    ppPasteText = 7,
    ppPasteShape = 11
};

} // namespace present
