#pragma once
// The equation editor that stands in for "Equation.3": linear input with a live preview; the
// equation goes into the document as Office Math.
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;

namespace word {

class DocImpl;

class EquationEditor : public QDialog
{
    Q_OBJECT
public:
    explicit EquationEditor(const QString& linear, QWidget* parent = nullptr);
    QString linear() const;
    QLineEdit* input() const { return input_; }
    QLabel* preview() const { return preview_; }
    // Puts `text` at the insertion point; "\x01" in it marks where the point goes after.
    void insertTemplate(const QString& text);

private:
    void refresh();
    QLineEdit* input_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* status_ = nullptr;
};

// An equation object at the insertion point of `d` (replacing [start, end)); gives its object
// id, 0 on failure.
int InsertEquation(const std::shared_ptr<DocImpl>& d, int start, int end, const QString& linear);
// Opens the editor on the equation object `objId`; with `dropIfEmpty`, cancelling an equation
// that is still empty removes it. Gives the editor (it deletes itself when closed), or null.
EquationEditor* EditEquation(const std::shared_ptr<DocImpl>& d, int objId, bool dropIfEmpty = false);
// The equation object at a position, or 0.
int EquationAt(const std::shared_ptr<DocImpl>& d, int pos);

} // namespace word
