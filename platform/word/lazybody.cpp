#include "platform/word/lazybody.h"
#include "platform/word/model.h"
#include "platform/word/xmlutil.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace word {

namespace {

bool Is(pugi::xml_node n, const char* name)
{
    return std::strcmp(n.name(), name) == 0;
}

// The children of a run that make no text and no object of their own.
bool TextOnly(pugi::xml_node run)
{
    for (pugi::xml_node k : run.children()) {
        if (k.type() != pugi::node_element)
            continue;
        if (!Is(k, "w:rPr") && !Is(k, "w:t") && !Is(k, "w:tab") && !Is(k, "w:lastRenderedPageBreak"))
            return false;
    }
    return true;
}

// The only element child of a run but its properties.
pugi::xml_node Sole(pugi::xml_node run)
{
    pugi::xml_node sole;
    for (pugi::xml_node k : run.children()) {
        if (k.type() != pugi::node_element || Is(k, "w:rPr"))
            continue;
        if (sole)
            return {};
        sole = k;
    }
    return sole;
}

void AppendText(pugi::xml_node run, const QString& text)
{
    pugi::xml_node t = run.append_child("w:t");
    t.append_attribute("xml:space") = "preserve";
    t.append_child(pugi::node_pcdata).set_value(text.toUtf8().constData());
}

bool Hidden(pugi::xml_node run)
{
    pugi::xml_node rPr = run.first_child();
    if (!Is(rPr, "w:rPr"))
        rPr = run.child("w:rPr");
    const pugi::xml_node v = rPr.child("w:vanish");
    return v && OnOff(v);
}

} // namespace

// Walks the body as the reader reads it, making each paragraph's text as the text document
// would give it. Fails on what it does not follow exactly.
class LazyWalk
{
public:
    explicit LazyWalk(LazyBody& out) : out_(out) {}

    bool body(pugi::xml_node body)
    {
        bool afterTable = false, any = false;
        for (pugi::xml_node k : body.children()) {
            if (k.type() != pugi::node_element)
                continue;
            if (out_.sectPr_)
                return false; // something after the section's properties
            if (Is(k, "w:p")) {
                if (!paragraph(k, "\r"))
                    return false;
                afterTable = false;
            } else if (Is(k, "w:tbl")) {
                // Qt wants a block before a table that starts the body or follows one.
                if (!any || afterTable || !table(k))
                    return false;
                afterTable = true;
            } else if (Is(k, "w:sectPr")) {
                out_.sectPr_ = k;
                continue;
            } else if (Is(k, "w:proofErr")) {
                continue;
            } else {
                return false;
            }
            any = true;
        }
        if (afterTable) {
            // The paragraph Qt keeps after a table that ends the body, which the writer writes.
            out_.paras_.push_back({QStringLiteral("\r"), {}});
            out_.endsWithTable_ = true;
        }
        return any;
    }

private:
    LazyBody& out_;
    FieldNumbers numbers_;
    std::string text_, hidden_; // the paragraph so far, UTF-8: visible text, and with hidden text
    bool anyHidden_ = false;
    // The open field: how many fields are open in it, its code, whether it is in its result,
    // whether that result is a number held back to be replaced, and the result's runs.
    int depth_ = 0;
    bool inResult_ = false, holding_ = false;
    QString code_;
    LazyBody::Patch patch_;
    pugi::xml_node resultParent_;
    bool resultHidden_ = false, resultAny_ = false, resultMixed_ = false;
    std::string resultText_;     // the result as the file holds it
    pugi::xml_node resultFirst_; // the result's first run with text, whose format it takes
    // The open field's begin, and whether its runs so far are siblings holding only their
    // field characters and code, so that the field can be replaced by a run of its own.
    pugi::xml_node fieldBegin_;
    bool fieldPlain_ = false;
    // A bookmark begins or ends where the paragraph's text stands now.
    bool markHere_ = false;

    void add(std::string_view s, bool hidden)
    {
        if (s.empty())
            return;
        markHere_ = false;
        hidden_ += s;
        if (hidden)
            anyHidden_ = true;
        else
            text_ += s;
    }
    bool inCode() const { return depth_ > 0 && !inResult_; }
    // The type of the open field's code; papers repeat a few codes thousands of times.
    QString typedCode_;
    int codeTypeOf_ = wdFieldEmpty;
    int codeType()
    {
        if (code_ != typedCode_) {
            typedCode_ = code_;
            codeTypeOf_ = FieldTypeOfCode(code_.trimmed());
        }
        return codeTypeOf_;
    }

    bool paragraph(pugi::xml_node p, const char* mark)
    {
        // A list paragraph's number is made text only in the text document.
        const pugi::xml_node numId = p.child("w:pPr").child("w:numPr").child("w:numId");
        if (numId && std::strcmp(numId.attribute("w:val").value(), "0") != 0)
            out_.convertible_ = false;
        text_.clear();
        hidden_.clear();
        anyHidden_ = false;
        markHere_ = false;
        if (!inline_(p, 0) || depth_ > 0)
            return false; // a field going on into the next paragraph
        text_ += mark;
        hidden_ += mark;
        out_.paras_.push_back(
            {QString::fromUtf8(text_), anyHidden_ ? QString::fromUtf8(hidden_) : QString()});
        return true;
    }

    bool inline_(pugi::xml_node parent, int depth)
    {
        if (depth > 32)
            return false;
        for (pugi::xml_node k : parent.children()) {
            if (k.type() != pugi::node_element)
                continue;
            if (Is(k, "w:pPr"))
                continue;
            if (Is(k, "w:r")) {
                if (!run(k))
                    return false;
                continue;
            }
            // Anything but a run ends a numbering result the reader holds back.
            if (holding_)
                return false;
            if (depth_ > 0)
                fieldPlain_ = false;
            if (Is(k, "w:hyperlink") || Is(k, "w:ins") || Is(k, "w:smartTag") || Is(k, "w:customXml") ||
                Is(k, "w:dir") || Is(k, "w:bdo")) {
                if (!inline_(k, depth + 1))
                    return false;
            } else if (Is(k, "w:sdt")) {
                if (!inline_(k.child("w:sdtContent"), depth + 1))
                    return false;
            } else if (Is(k, "w:bookmarkStart") || Is(k, "w:bookmarkEnd")) {
                // The writer leaves out a bookmark without a name.
                if (Is(k, "w:bookmarkStart") && !*k.attribute("w:name").value())
                    return false;
                // No text; the ids of bookmarks written elsewhere must not meet its id.
                out_.largestBookmarkId_ = std::max(out_.largestBookmarkId_,
                                                   std::clamp(k.attribute("w:id").as_int(-1), -1, 1 << 30));
                markHere_ = true;
            } else if (Is(k, "w:fldSimple")) {
                return false;
            } else if (Is(k, "m:oMath") || Is(k, "m:oMathPara")) {
                if (!inCode())
                    add("\x01", false);
            }
            // Other elements are kept as XML and make no text.
        }
        return true;
    }

    bool run(pugi::xml_node r)
    {
        const bool hidden = Hidden(r);
        std::string text;
        bool ok = true;
        const auto flush = [&] {
            if (!text.empty() && !inCode()) {
                if (holding_) {
                    if (!resultAny_) {
                        resultHidden_ = hidden;
                        resultFirst_ = r;
                    }
                    resultMixed_ |= hidden != resultHidden_;
                    resultAny_ = true;
                    resultText_ += text;
                } else {
                    add(text, hidden);
                }
            }
            text.clear();
        };
        // An object or a break: a character of its own, which ends a held result.
        const auto object = [&](const char* ch) {
            flush();
            if (inCode())
                return;
            if (holding_)
                ok = false;
            add(ch, hidden);
        };
        if (holding_ && !Is(Sole(r), "w:fldChar")) {
            // The result's runs are replaced by the number.
            if (r.parent() != resultParent_ || !TextOnly(r))
                return false;
            patch_.result.push_back(r);
        } else if (depth_ > 0 && !holding_) {
            const pugi::xml_node sole = Sole(r);
            if (r.parent() != fieldBegin_.parent() || !(Is(sole, "w:instrText") || Is(sole, "w:fldChar")))
                fieldPlain_ = false;
        }
        for (pugi::xml_node k : r.children()) {
            if (k.type() != pugi::node_element)
                continue;
            if (Is(k, "w:rPr") || Is(k, "w:lastRenderedPageBreak")) {
                continue;
            } else if (Is(k, "w:t")) {
                AppendCleanText(text, k.child_value());
            } else if (Is(k, "w:tab") || Is(k, "w:ptab")) {
                text += '\t';
            } else if (Is(k, "w:noBreakHyphen")) {
                text += "\u2011";
            } else if (Is(k, "w:softHyphen")) {
                text += "\u00AD";
            } else if (Is(k, "w:cr")) {
                text += '\v';
            } else if (Is(k, "w:br")) {
                const QByteArray type = k.attribute("w:type").value();
                if (type == "page" || type == "column")
                    object(NodeXml(k).contains("column") ? "\x0e" : "\f");
                else
                    text += '\v';
            } else if (Is(k, "w:instrText")) {
                if (inCode())
                    code_ += QString::fromUtf8(k.child_value());
            } else if (Is(k, "w:fldChar")) {
                flush();
                if (!fieldChar(r, k))
                    return false;
            } else if (Is(k, "w:delText") || Is(k, "w:delInstrText")) {
                continue;
            } else if (inCode()) {
                continue;
            } else {
                // Drawings, objects, shapes and anything else a run holds: one object each.
                object("\x01");
            }
            if (!ok)
                return false;
        }
        flush();
        return ok;
    }

    bool fieldChar(pugi::xml_node r, pugi::xml_node k)
    {
        const QByteArray t = k.attribute("w:fldCharType").value();
        const int type = codeType();
        if (t == "begin") {
            if (holding_)
                return false; // the reader lets a held result go
            if (depth_ > 0) {
                // A field within a field: its code belongs to the outer code, its result shows.
                if (FieldNumbers::Numbered(type) || type == wdFieldFormula)
                    return false;
                fieldPlain_ = false;
                ++depth_;
                return true;
            }
            depth_ = 1;
            inResult_ = holding_ = false;
            code_.clear();
            patch_ = {};
            resultHidden_ = resultAny_ = resultMixed_ = false;
            resultText_.clear();
            resultFirst_ = {};
            fieldBegin_ = r;
            fieldPlain_ = Sole(r) == k;
            return true;
        }
        if (depth_ == 0)
            return true; // the reader passes over a stray separator or end
        if (depth_ > 1) {
            if (t == "end")
                --depth_;
            return true;
        }
        // Equations are drawn from their code.
        if (type == wdFieldFormula)
            return false;
        const bool numbered = FieldNumbers::Numbered(type);
        if (t == "separate") {
            if (inResult_)
                return true;
            inResult_ = true;
            if (numbered) {
                if (Sole(r) != k)
                    return false;
                holding_ = true;
                patch_.separate = r;
                resultParent_ = r.parent();
            }
            return true;
        }
        if (t != "end")
            return true;
        depth_ = 0;
        inResult_ = false;
        if (!numbered)
            return true;
        holding_ = false;
        if (Sole(r) != k || (patch_.separate && r.parent() != resultParent_))
            return false;
        // The run of the end gives its format to a result the field lacked; a result hidden in
        // part shows in part.
        if (resultMixed_ || (resultAny_ ? resultHidden_ : Hidden(r)))
            return false;
        // The text document numbers a field without a result over a stand-in character, and
        // a bookmark where that character was comes to stand after the number.
        if (!resultAny_ && markHere_)
            return false;
        patch_.end = r;
        patch_.want = numbers_.next(type, code_.trimmed());
        patch_.first = resultFirst_;
        const std::string want = patch_.want.toStdString();
        add(want, false);
        int patched = -1;
        // A result that is the number already stays as it is, as the reader keeps it.
        if (resultText_ != want) {
            patched = int(out_.patches_.size());
            out_.patches_.push_back(patch_);
        }
        if (type == wdFieldListNum) {
            if (fieldPlain_ && r.parent() == fieldBegin_.parent())
                out_.listNums_.push_back({fieldBegin_, r, resultFirst_, patched, patch_.want});
            else
                out_.convertible_ = false;
        }
        return true;
    }

    bool table(pugi::xml_node tbl)
    {
        int cols = 0;
        for (pugi::xml_node g : tbl.child("w:tblGrid").children("w:gridCol"))
            if (g.type() == pugi::node_element)
                ++cols;
        if (cols == 0)
            return false;
        bool rows = false;
        for (pugi::xml_node k : tbl.children()) {
            if (k.type() != pugi::node_element || Is(k, "w:tblPr") || Is(k, "w:tblGrid"))
                continue;
            if (!Is(k, "w:tr") || !row(k, cols))
                return false;
            rows = true;
        }
        return rows;
    }

    bool row(pugi::xml_node tr, int cols)
    {
        std::vector<pugi::xml_node> cells;
        for (pugi::xml_node k : tr.children()) {
            if (k.type() != pugi::node_element || Is(k, "w:tblPrEx"))
                continue;
            if (Is(k, "w:trPr")) {
                if (k.child("w:gridBefore") || k.child("w:gridAfter"))
                    return false;
                continue;
            }
            if (!Is(k, "w:tc"))
                return false;
            cells.push_back(k);
        }
        if (int(cells.size()) != cols)
            return false;
        for (size_t c = 0; c < cells.size(); ++c) {
            const pugi::xml_node tcPr = cells[c].child("w:tcPr");
            if (tcPr.child("w:gridSpan") || tcPr.child("w:vMerge") || tcPr.child("w:hMerge"))
                return false;
            std::vector<pugi::xml_node> paras;
            for (pugi::xml_node k : cells[c].children()) {
                if (k.type() != pugi::node_element || Is(k, "w:tcPr"))
                    continue;
                if (!Is(k, "w:p"))
                    return false;
                paras.push_back(k);
            }
            if (paras.empty())
                return false;
            for (size_t i = 0; i < paras.size(); ++i) {
                const bool last = i + 1 == paras.size();
                if (!paragraph(paras[i], !last ? "\r" : c + 1 == cells.size() ? "\r\a\r\a" : "\r\a"))
                    return false;
            }
        }
        return true;
    }
};

std::unique_ptr<LazyBody> LazyBody::Of(std::shared_ptr<pugi::xml_document> doc, pugi::xml_node body)
{
    auto out = std::unique_ptr<LazyBody>(new LazyBody);
    out->doc_ = std::move(doc);
    out->body_ = body;
    LazyWalk walk(*out);
    if (!walk.body(body))
        return nullptr;
    return out;
}

QString LazyBody::text(int i, bool withHidden) const
{
    if (i < 0 || i >= count())
        return {};
    const Para& p = paras_[size_t(i)];
    return withHidden && !p.withHidden.isEmpty() ? p.withHidden : p.text;
}

void LazyBody::applyPatches()
{
    if (patched_)
        return;
    patched_ = true;
    for (Patch& p : patches_) {
        pugi::xml_node parent = p.end.parent();
        if (!p.separate) {
            pugi::xml_node sep = parent.insert_child_before("w:r", p.end);
            sep.append_child("w:fldChar").append_attribute("w:fldCharType") = "separate";
        }
        // The number in the format of the result's first run with text, or of the end's run.
        pugi::xml_node keep = p.first ? p.first : p.result.empty() ? pugi::xml_node() : p.result.front();
        for (pugi::xml_node r : p.result)
            if (r != keep)
                parent.remove_child(r);
        if (!keep) {
            keep = parent.insert_child_before("w:r", p.end);
            if (pugi::xml_node rPr = p.end.child("w:rPr"))
                keep.append_copy(rPr);
        } else {
            for (pugi::xml_node k = keep.first_child(); k;) {
                pugi::xml_node next = k.next_sibling();
                if (!Is(k, "w:rPr"))
                    keep.remove_child(k);
                k = next;
            }
        }
        AppendText(keep, p.want);
        p.keep = keep;
    }
}

int LazyBody::convertNumbers()
{
    if (!convertible_)
        return -1;
    if (converted_)
        return 0; // made text already
    converted_ = !listNums_.empty();
    return int(listNums_.size());
}

void LazyBody::writeConverted(const std::function<void()>& write)
{
    if (!converted_)
        return write();
    // Each field's runs step aside for a run with its number while the body is written, and
    // come back after.
    pugi::xml_node aside = doc_->append_child("aside");
    std::vector<pugi::xml_node> plain;
    plain.reserve(listNums_.size());
    for (const ListNum& f : listNums_) {
        pugi::xml_node parent = f.begin.parent();
        pugi::xml_node format = f.patch >= 0 ? patches_[size_t(f.patch)].keep : f.first;
        if (!format)
            format = f.end;
        pugi::xml_node run = parent.insert_child_before("w:r", f.begin);
        if (pugi::xml_node rPr = format.child("w:rPr"))
            run.append_copy(rPr);
        AppendText(run, f.text);
        plain.push_back(run);
        for (pugi::xml_node n = f.begin; n;) {
            const pugi::xml_node next = n.next_sibling();
            aside.append_move(n);
            if (n == f.end)
                break;
            n = next;
        }
    }
    write();
    for (size_t i = 0; i < listNums_.size(); ++i) {
        const ListNum& f = listNums_[i];
        pugi::xml_node parent = plain[i].parent();
        for (pugi::xml_node n = f.begin; n;) {
            const pugi::xml_node next = n.next_sibling();
            parent.insert_move_before(n, plain[i]);
            if (n == f.end)
                break;
            n = next;
        }
        parent.remove_child(plain[i]);
    }
    doc_->remove_child(aside);
}

void LazyBody::appendBodyXml(QByteArray& out)
{
    applyPatches();
    struct Out : pugi::xml_writer
    {
        QByteArray& bytes;
        explicit Out(QByteArray& b) : bytes(b) {}
        void write(const void* data, size_t size) override
        {
            bytes.append(static_cast<const char*>(data), qsizetype(size));
        }
    } writer(out);
    writeConverted([&] {
        for (pugi::xml_node k : body_.children())
            if (k != sectPr_)
                k.print(writer, "", pugi::format_raw);
    });
    if (endsWithTable_)
        out += "<w:p></w:p>";
}

} // namespace word
