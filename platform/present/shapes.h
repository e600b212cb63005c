#pragma once
// A slide's shapes: text boxes, pictures, equations and groups, and ranges of them.
#include "platform/present/text.h"
#include "platform/present/types.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace present {

class EquationEditorHandle;

class OLEFormat
{
public:
    OLEFormat() = default;
    OLEFormat(std::weak_ptr<PresImpl> p, int slide, int shape)
        : p_(std::move(p)), slide_(slide), shape_(shape)
    {
    }
    // Opens the equation editor on an equation; false for anything else.
    bool Activate();
    QString ProgID() const;

private:
    std::weak_ptr<PresImpl> p_;
    int slide_ = 0, shape_ = 0;
};

class Shape
{
public:
    Shape() = default;
    Shape(std::weak_ptr<PresImpl> p, int slide, int id) : p_(std::move(p)), slide_(slide), id_(id) {}
    bool IsNull() const;
    int Id() const { return id_; }
    int Type() const; // MsoShapeType; 0 when gone
    QString Name() const;
    bool Name(const QString& v);
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    bool Left(double v);
    bool Top(double v);
    bool Width(double v);
    bool Height(double v);
    bool IncrementLeft(double d);
    bool IncrementTop(double d);
    bool HasTextFrame() const;
    present::TextFrame TextFrame() const { return present::TextFrame(p_, slide_, id_); }
    present::OLEFormat OLEFormat() const { return present::OLEFormat(p_, slide_, id_); }
    bool Select(bool Replace = true);
    bool Delete();

private:
    std::weak_ptr<PresImpl> p_;
    int slide_ = 0, id_ = 0;
};

class ShapeRange
{
public:
    ShapeRange() = default;
    ShapeRange(std::weak_ptr<PresImpl> p, int slide, std::vector<int> ids)
        : p_(std::move(p)), slide_(slide), ids_(std::move(ids))
    {
    }
    bool IsNull() const { return ids_.empty() || p_.expired(); }
    int Count() const { return int(ids_.size()); }
    Shape Item(int index) const; // 1-based
    // Groups the shapes (two or more, all on the slide itself); gives the group.
    Shape Group();
    bool Select(bool Replace = true);
    bool Delete();
    present::OLEFormat OLEFormat() const;
    present::TextFrame TextFrame() const;

private:
    std::weak_ptr<PresImpl> p_;
    int slide_ = 0;
    std::vector<int> ids_;
};

class Shapes
{
public:
    Shapes() = default;
    Shapes(std::weak_ptr<PresImpl> p, int slide) : p_(std::move(p)), slide_(slide) {}
    int Count() const;
    Shape Item(int index) const; // 1-based, in z-order
    Shape Item(const QString& name) const;
    Shape AddTextbox(int Orientation, double Left, double Top, double Width, double Height);
    // Width and Height -1: the picture's own size.
    Shape AddPicture(const QString& FileName, bool LinkToFile, bool SaveWithDocument, double Left, double Top,
                     double Width = -1, double Height = -1);
    // Only equations ("Equation.3", no file, not linked, not as an icon).
    Shape AddOLEObject(double Left, double Top, double Width, double Height, const QString& ClassName,
                       const QString& FileName = {}, bool DisplayAsIcon = false,
                       const QString& IconFileName = {}, int IconIndex = 0, const QString& IconLabel = {},
                       bool Link = false);
    // What the clipboard holds, as new shapes: our fragment, a picture or text.
    ShapeRange Paste();
    ShapeRange PasteSpecial(int DataType = ppPasteDefault, bool DisplayAsIcon = false,
                            const QString& IconFileName = {}, int IconIndex = 0,
                            const QString& IconLabel = {}, bool Link = false);
    ShapeRange Range(const QStringList& names) const;

private:
    Shape add(ShapeItem&& s);
    std::weak_ptr<PresImpl> p_;
    int slide_ = 0;
};

} // namespace present
