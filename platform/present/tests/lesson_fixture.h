#pragma once
// A lesson as a presentation program saves one, written out part by part: a master with bullets
// and two layouts, a title slide (placeholders placed by their layout, a space-only run, a
// rotated drawn shape, a text box that does not wrap, a hyperlink, a slide-number field, a
// cropped picture, notes, a transition and an animation) and a second slide (placeholders placed
// by the master, a table, a chart with its workbook, a connector, a group, a background, a comment).
#include "platform/present/pptx.h"
#include "platform/word/docx.h"

#include <QBuffer>
#include <QImage>
#include <QMap>

namespace presenttest {

inline QMap<QString, QByteArray> LessonParts()
{
    const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    const QByteArray ns = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                          "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";
    const QByteArray rel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const auto rels = [&](const QList<std::array<QByteArray, 3>>& list) {
        QByteArray out =
            head + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
        for (const auto& r : list)
            out += "<Relationship Id=\"" + r[0] + "\" Type=\"" +
                   (r[1].startsWith("http") ? r[1] : rel + r[1]) + "\" Target=\"" + r[2] + "\"" +
                   (r[2].startsWith("http") ? " TargetMode=\"External\"" : "") + "/>";
        return out + "</Relationships>";
    };
    const auto xfrm = [](int x, int y, int cx, int cy, const QByteArray& tag = "a:xfrm") {
        return "<" + tag + "><a:off x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y) +
               "\"/><a:ext cx=\"" + QByteArray::number(cx) + "\" cy=\"" + QByteArray::number(cy) + "\"/></" +
               tag + ">";
    };
    const QByteArray tree = "<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
                            "<p:grpSpPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/>"
                            "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"0\" cy=\"0\"/></a:xfrm></p:grpSpPr>";
    const auto ph = [](int id, const QByteArray& name, const QByteArray& type, int idx,
                       const QByteArray& spPr, const QByteArray& body) {
        QByteArray attrs = type.isEmpty() ? QByteArray() : " type=\"" + type + "\"";
        if (idx >= 0)
            attrs += " idx=\"" + QByteArray::number(idx) + "\"";
        return "<p:sp><p:nvSpPr><p:cNvPr id=\"" + QByteArray::number(id) + "\" name=\"" + name +
               "\"/><p:cNvSpPr><a:spLocks noGrp=\"1\"/></p:cNvSpPr><p:nvPr><p:ph" + attrs +
               "/></p:nvPr></p:nvSpPr><p:spPr>" + spPr + "</p:spPr><p:txBody><a:bodyPr/>" + body +
               "</p:txBody></p:sp>";
    };
    QMap<QString, QByteArray> parts;
    // The theme is ours: any complete one does.
    {
        QMap<QString, QByteArray> ours;
        QString err;
        word::ReadZip(present::WritePptx(present::PresModel()), ours, &err);
        parts["ppt/theme/theme1.xml"] = ours["ppt/theme/theme1.xml"];
        parts["ppt/theme/theme2.xml"] = ours["ppt/theme/theme1.xml"];
    }
    const QByteArray ct = "application/vnd.openxmlformats-officedocument.";
    QByteArray types = head +
                       "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                       "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package."
                       "relationships+xml\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                       "<Default Extension=\"png\" ContentType=\"image/png\"/>"
                       "<Default Extension=\"xlsx\" ContentType=\"" +
                       ct + "spreadsheetml.sheet\"/>";
    for (const auto& [part, type] : QList<std::pair<QByteArray, QByteArray>>{
             {"ppt/presentation.xml", "presentationml.presentation.main+xml"},
             {"ppt/slideMasters/slideMaster1.xml", "presentationml.slideMaster+xml"},
             {"ppt/slideLayouts/slideLayout1.xml", "presentationml.slideLayout+xml"},
             {"ppt/slideLayouts/slideLayout2.xml", "presentationml.slideLayout+xml"},
             {"ppt/slides/slide1.xml", "presentationml.slide+xml"},
             {"ppt/slides/slide2.xml", "presentationml.slide+xml"},
             {"ppt/notesMasters/notesMaster1.xml", "presentationml.notesMaster+xml"},
             {"ppt/notesSlides/notesSlide1.xml", "presentationml.notesSlide+xml"},
             {"ppt/theme/theme1.xml", "theme+xml"},
             {"ppt/theme/theme2.xml", "theme+xml"},
             {"ppt/charts/chart1.xml", "drawingml.chart+xml"},
             {"ppt/comments/comment1.xml", "presentationml.comments+xml"},
             {"ppt/commentAuthors.xml", "presentationml.commentAuthors+xml"},
             {"docProps/app.xml", "extended-properties+xml"}})
        types += "<Override PartName=\"/" + part + "\" ContentType=\"" + ct + type + "\"/>";
    parts["[Content_Types].xml"] = types + "</Types>";
    parts["_rels/.rels"] = rels({{"rId1", "officeDocument", "ppt/presentation.xml"},
                                 {"rId2", "extended-properties", "docProps/app.xml"}});
    parts["docProps/app.xml"] = head +
                                "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "extended-properties\"><Application>课件工具</Application></Properties>";
    parts["customXml/item1.xml"] = head + "<lesson xmlns=\"urn:lesson\"><grade>八年级</grade></lesson>";
    parts["ppt/presentation.xml"] =
        head + "<p:presentation " + ns +
        " saveSubsetFonts=\"1\"><p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/>"
        "</p:sldMasterIdLst><p:notesMasterIdLst><p:notesMasterId r:id=\"rId6\"/></p:notesMasterIdLst>"
        "<p:sldIdLst><p:sldId id=\"256\" r:id=\"rId2\"/><p:sldId id=\"257\" r:id=\"rId3\"/></p:sldIdLst>"
        "<p:sldSz cx=\"9144000\" cy=\"6858000\" type=\"screen4x3\"/><p:notesSz cx=\"6858000\" "
        "cy=\"9144000\"/>"
        "<p:defaultTextStyle><a:lvl1pPr><a:defRPr sz=\"1800\"/></a:lvl1pPr></p:defaultTextStyle>"
        "</p:presentation>";
    parts["ppt/_rels/presentation.xml.rels"] = rels({{"rId1", "slideMaster", "slideMasters/slideMaster1.xml"},
                                                     {"rId2", "slide", "slides/slide1.xml"},
                                                     {"rId3", "slide", "slides/slide2.xml"},
                                                     {"rId4", "theme", "theme/theme1.xml"},
                                                     {"rId5", "commentAuthors", "commentAuthors.xml"},
                                                     {"rId6", "notesMaster", "notesMasters/notesMaster1.xml"},
                                                     {"rId7", "customXml", "../customXml/item1.xml"}});
    // The master: title and body, the body's paragraphs bulleted.
    parts["ppt/slideMasters/slideMaster1.xml"] =
        head + "<p:sldMaster " + ns +
        "><p:cSld><p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef>"
        "</p:bg><p:spTree>" +
        tree + ph(2, "标题占位符 1", "title", -1, xfrm(457200, 274638, 8229600, 1143000), "<a:p/>") +
        ph(3, "文本占位符 2", "body", 1, xfrm(457200, 1600200, 8229600, 4525963), "<a:p/>") +
        "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
        "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
        "hlink=\"hlink\" folHlink=\"folHlink\"/><p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" "
        "r:id=\"rId1\"/><p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/></p:sldLayoutIdLst><p:txStyles>"
        "<p:titleStyle><a:lvl1pPr algn=\"ctr\"><a:defRPr sz=\"4400\" b=\"1\"><a:latin typeface=\"+mj-lt\"/>"
        "<a:ea typeface=\"+mj-ea\"/></a:defRPr></a:lvl1pPr></p:titleStyle><p:bodyStyle><a:lvl1pPr "
        "marL=\"342900\" "
        "indent=\"-342900\"><a:buFont typeface=\"Arial\"/><a:buChar char=\"&#8226;\"/><a:defRPr sz=\"3200\"/>"
        "</a:lvl1pPr></p:bodyStyle><p:otherStyle><a:lvl1pPr><a:defRPr "
        "sz=\"1800\"/></a:lvl1pPr></p:otherStyle>"
        "</p:txStyles></p:sldMaster>";
    parts["ppt/slideMasters/_rels/slideMaster1.xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
              {"rId2", "slideLayout", "../slideLayouts/slideLayout2.xml"},
              {"rId3", "theme", "../theme/theme1.xml"}});
    // Title layout: its own boxes for title and subtitle; content layout: the master's.
    parts["ppt/slideLayouts/slideLayout1.xml"] =
        head + "<p:sldLayout " + ns +
        " type=\"title\" preserve=\"1\"><p:cSld name=\"标题幻灯片\"><p:spTree>" + tree +
        ph(2, "标题 1", "ctrTitle", -1, xfrm(685800, 2130425, 7772400, 1470025), "<a:p/>") +
        ph(3, "副标题 2", "subTitle", 1, xfrm(1371600, 3886200, 6400800, 1752600),
           "<a:lstStyle><a:lvl1pPr marL=\"0\" indent=\"0\" algn=\"ctr\"><a:buNone/><a:defRPr sz=\"2400\"/>"
           "</a:lvl1pPr></a:lstStyle><a:p/>") +
        "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
    parts["ppt/slideLayouts/slideLayout2.xml"] =
        head + "<p:sldLayout " + ns + " type=\"obj\" preserve=\"1\"><p:cSld name=\"标题和内容\"><p:spTree>" +
        tree + ph(2, "标题 1", "title", -1, "", "<a:p/>") + ph(3, "内容占位符 2", "", 1, "", "<a:p/>") +
        "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>";
    for (int i : {1, 2})
        parts[QStringLiteral("ppt/slideLayouts/_rels/slideLayout%1.xml.rels").arg(i)] =
            rels({{"rId1", "slideMaster", "../slideMasters/slideMaster1.xml"}});
    // Slide 1.
    const QByteArray run = "<a:r><a:rPr lang=\"zh-CN\" altLang=\"en-US\" dirty=\"0\"/><a:t>";
    parts["ppt/slides/slide1.xml"] =
        head + "<p:sld " + ns + "><p:cSld><p:spTree>" + tree +
        ph(2, "标题 1", "ctrTitle", -1, "", "<a:lstStyle/><a:p>" + run + "力学复习</a:t></a:r></a:p>") +
        ph(3, "副标题 2", "subTitle", 1, "",
           "<a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\" altLang=\"zh-CN\" dirty=\"0\"/><a:t>A</a:t></a:r>"
           "<a:r><a:rPr lang=\"en-US\" altLang=\"zh-CN\" b=\"1\" dirty=\"0\"/><a:t> </a:t></a:r>"
           "<a:r><a:rPr lang=\"en-US\" altLang=\"zh-CN\" dirty=\"0\"/><a:t>B</a:t></a:r>"
           "<a:endParaRPr lang=\"zh-CN\" altLang=\"en-US\" dirty=\"0\"/></a:p>") +
        "<p:sp><p:nvSpPr><p:cNvPr id=\"4\" name=\"矩形 3\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>"
        "<a:xfrm rot=\"1800000\"><a:off x=\"6400800\" y=\"457200\"/><a:ext cx=\"1828800\" "
        "cy=\"914400\"/></a:xfrm>"
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr "
        "val=\"FFC000\"/></a:solidFill>"
        "<a:ln w=\"38100\"><a:solidFill><a:srgbClr val=\"C00000\"/></a:solidFill></a:ln></p:spPr>"
        "<p:txBody><a:bodyPr rtlCol=\"0\" anchor=\"ctr\"/><a:lstStyle/><a:p><a:pPr algn=\"ctr\"/>" +
        run +
        "旋转</a:t></a:r></a:p></p:txBody></p:sp>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"5\" name=\"文本框 4\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr>" +
        xfrm(457200, 5486400, 914400, 369332) +
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr "
        "wrap=\"none\" "
        "rtlCol=\"0\"><a:spAutoFit/></a:bodyPr><a:lstStyle/><a:p>" +
        run +
        "yahoo.com</a:t></a:r></a:p></p:txBody></p:sp>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"6\" name=\"文本框 5\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr>" +
        xfrm(2743200, 5486400, 3657600, 369332) +
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr "
        "wrap=\"square\" "
        "rtlCol=\"0\"><a:spAutoFit/></a:bodyPr><a:lstStyle/><a:p>" +
        run +
        "参见</a:t></a:r><a:r><a:rPr lang=\"zh-CN\" altLang=\"en-US\" u=\"sng\" dirty=\"0\">"
        "<a:solidFill><a:srgbClr val=\"0070C0\"/></a:solidFill><a:hlinkClick r:id=\"rId3\"/></a:rPr>"
        "<a:t>课程网站</a:t></a:r></a:p></p:txBody></p:sp>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"文本框 6\"/><p:cNvSpPr txBox=\"1\"/><p:nvPr/></p:nvSpPr>"
        "<p:spPr>" +
        xfrm(7315200, 6217920, 1371600, 369332) +
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:noFill/></p:spPr><p:txBody><a:bodyPr "
        "wrap=\"square\" "
        "rtlCol=\"0\"><a:spAutoFit/></a:bodyPr><a:lstStyle/><a:p><a:pPr algn=\"r\"/>" +
        run +
        "第 </a:t></a:r><a:fld id=\"{B6F15528-21DE-4FAA-801E-634DDDAF4B2B}\" type=\"slidenum\">"
        "<a:rPr lang=\"zh-CN\" altLang=\"en-US\"/><a:t>1</a:t></a:fld>" +
        run +
        " 页</a:t></a:r></a:p></p:txBody></p:sp>"
        "<p:pic><p:nvPicPr><p:cNvPr id=\"8\" name=\"图片 7\"/><p:cNvPicPr><a:picLocks noChangeAspect=\"1\"/>"
        "</p:cNvPicPr><p:nvPr/></p:nvPicPr><p:blipFill><a:blip r:embed=\"rId2\"/><a:srcRect l=\"50000\"/>"
        "<a:stretch><a:fillRect/></a:stretch></p:blipFill><p:spPr>" +
        xfrm(457200, 457200, 1828800, 1828800) +
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></p:spPr></p:pic>"
        "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr>"
        "<p:transition spd=\"med\"><p:fade/></p:transition>"
        "<p:timing><p:tnLst><p:par><p:cTn id=\"1\" dur=\"indefinite\" restart=\"never\" nodeType=\"tmRoot\">"
        "<p:childTnLst><p:seq concurrent=\"1\" nextAc=\"seek\"><p:cTn id=\"2\" dur=\"indefinite\" "
        "nodeType=\"mainSeq\"><p:childTnLst><p:par><p:cTn id=\"3\" fill=\"hold\"><p:stCondLst><p:cond "
        "delay=\"indefinite\"/></p:stCondLst><p:childTnLst><p:par><p:cTn id=\"4\" fill=\"hold\"><p:stCondLst>"
        "<p:cond delay=\"0\"/></p:stCondLst><p:childTnLst><p:par><p:cTn id=\"5\" presetID=\"1\" "
        "presetClass=\"entr\" presetSubtype=\"0\" fill=\"hold\" "
        "nodeType=\"clickEffect\"><p:stCondLst><p:cond "
        "delay=\"0\"/></p:stCondLst><p:childTnLst><p:set><p:cBhvr><p:cTn id=\"6\" dur=\"1\" fill=\"hold\">"
        "<p:stCondLst><p:cond delay=\"499\"/></p:stCondLst></p:cTn><p:tgtEl><p:spTgt spid=\"4\"/></p:tgtEl>"
        "<p:attrNameLst><p:attrName>style.visibility</p:attrName></p:attrNameLst></p:cBhvr><p:to><p:strVal "
        "val=\"visible\"/></p:to></p:set></p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn></p:par>"
        "</p:childTnLst></p:cTn></p:par></p:childTnLst></p:cTn><p:prevCondLst><p:cond evt=\"onPrev\" "
        "delay=\"0\"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:prevCondLst><p:nextCondLst><p:cond "
        "evt=\"onNext\" delay=\"0\"><p:tgtEl><p:sldTgt/></p:tgtEl></p:cond></p:nextCondLst></p:seq>"
        "</p:childTnLst></p:cTn></p:par></p:tnLst></p:timing></p:sld>";
    parts["ppt/slides/_rels/slide1.xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout1.xml"},
              {"rId2", "image", "../media/image1.png"},
              {"rId3", "hyperlink", "http://www.example.com/"},
              {"rId4", "notesSlide", "../notesSlides/notesSlide1.xml"}});
    {
        // Left half red, right half blue: cropped by half from the left, only blue shows.
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        for (int y = 0; y < 20; ++y)
            for (int x = 20; x < 40; ++x)
                img.setPixelColor(x, y, Qt::blue);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
        parts["ppt/media/image1.png"] = png;
    }
    parts["ppt/notesSlides/notesSlide1.xml"] =
        head + "<p:notes " + ns + "><p:cSld><p:spTree>" + tree +
        ph(2, "幻灯片图像占位符 1", "sldImg", -1, "", "<a:p/>") +
        ph(3, "备注占位符 2", "body", 1, "",
           "<a:lstStyle/><a:p>" + run + "讲稿：先讲牛顿定律</a:t></a:r></a:p>") +
        "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:notes>";
    parts["ppt/notesSlides/_rels/notesSlide1.xml.rels"] =
        rels({{"rId1", "notesMaster", "../notesMasters/notesMaster1.xml"},
              {"rId2", "slide", "../slides/slide1.xml"}});
    parts["ppt/notesMasters/notesMaster1.xml"] =
        head + "<p:notesMaster " + ns + "><p:cSld><p:spTree>" + tree +
        ph(2, "幻灯片图像占位符 1", "sldImg", -1, xfrm(1143000, 685800, 4572000, 3429000), "<a:p/>") +
        ph(3, "备注占位符 2", "body", 1, xfrm(685800, 4343400, 5486400, 4114800), "<a:p/>") +
        "</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" accent1=\"accent1\" "
        "accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" accent5=\"accent5\" accent6=\"accent6\" "
        "hlink=\"hlink\" folHlink=\"folHlink\"/></p:notesMaster>";
    parts["ppt/notesMasters/_rels/notesMaster1.xml.rels"] = rels({{"rId1", "theme", "../theme/theme2.xml"}});
    // Slide 2.
    const auto cell = [&](const QByteArray& t) {
        return "<a:tc><a:txBody><a:bodyPr/><a:lstStyle/><a:p>" + run + t +
               "</a:t></a:r></a:p></a:txBody><a:tcPr/></a:tc>";
    };
    parts["ppt/slides/slide2.xml"] =
        head + "<p:sld " + ns +
        "><p:cSld><p:bg><p:bgPr><a:solidFill><a:srgbClr val=\"F2F2F2\"/></a:solidFill>"
        "<a:effectLst/></p:bgPr></p:bg><p:spTree>" +
        tree + ph(2, "标题 1", "title", -1, "", "<a:lstStyle/><a:p>" + run + "数据</a:t></a:r></a:p>") +
        ph(3, "内容占位符 2", "", 1, xfrm(457200, 1600200, 3657600, 4525963),
           "<a:lstStyle/><a:p>" + run + "第一点</a:t></a:r></a:p><a:p>" + run + "第二点</a:t></a:r></a:p>") +
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"4\" name=\"表格 3\"/><p:cNvGraphicFramePr>"
        "<a:graphicFrameLocks noGrp=\"1\"/></p:cNvGraphicFramePr><p:nvPr/></p:nvGraphicFramePr>" +
        xfrm(4572000, 1600200, 3048000, 741680, "p:xfrm") +
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/table\"><a:tbl>"
        "<a:tblPr firstRow=\"1\" bandRow=\"1\"/><a:tblGrid><a:gridCol w=\"1524000\"/><a:gridCol "
        "w=\"1524000\"/>"
        "</a:tblGrid><a:tr h=\"370840\">" +
        cell("甲") + cell("乙") + "</a:tr><a:tr h=\"370840\">" + cell("丙") + cell("丁") +
        "</a:tr></a:tbl></a:graphicData></a:graphic></p:graphicFrame>"
        "<p:graphicFrame><p:nvGraphicFramePr><p:cNvPr id=\"5\" name=\"图表 "
        "4\"/><p:cNvGraphicFramePr/><p:nvPr/>"
        "</p:nvGraphicFramePr>" +
        xfrm(4572000, 2743200, 4114800, 3200400, "p:xfrm") +
        "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/chart\"><c:chart "
        "xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" r:id=\"rId2\"/></a:graphicData>"
        "</a:graphic></p:graphicFrame>"
        "<p:cxnSp><p:nvCxnSpPr><p:cNvPr id=\"6\" name=\"直接连接符 "
        "5\"/><p:cNvCxnSpPr/><p:nvPr/></p:nvCxnSpPr>"
        "<p:spPr>" +
        xfrm(457200, 6400800, 8229600, 0) +
        "<a:prstGeom prst=\"line\"><a:avLst/></a:prstGeom><a:ln w=\"19050\"><a:solidFill><a:srgbClr "
        "val=\"7F7F7F\"/></a:solidFill></a:ln></p:spPr></p:cxnSp>"
        // A group whose members stand in a child space twice the size of its frame.
        "<p:grpSp><p:nvGrpSpPr><p:cNvPr id=\"9\" name=\"组合 8\"/><p:cNvGrpSpPr/><p:nvPr/></p:nvGrpSpPr>"
        "<p:grpSpPr><a:xfrm><a:off x=\"457200\" y=\"4800600\"/><a:ext cx=\"1828800\" cy=\"914400\"/>"
        "<a:chOff x=\"0\" y=\"0\"/><a:chExt cx=\"3657600\" cy=\"1828800\"/></a:xfrm></p:grpSpPr>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"7\" name=\"椭圆 6\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" +
        xfrm(0, 0, 1828800, 1828800) +
        "<a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"92D050\"/>"
        "</a:solidFill></p:spPr><p:txBody><a:bodyPr anchor=\"ctr\"/><a:lstStyle/><a:p><a:pPr algn=\"ctr\"/>" +
        run +
        "甲乙</a:t></a:r></a:p></p:txBody></p:sp>"
        "<p:sp><p:nvSpPr><p:cNvPr id=\"8\" name=\"矩形 7\"/><p:cNvSpPr/><p:nvPr/></p:nvSpPr><p:spPr>" +
        xfrm(1828800, 0, 1828800, 1828800) +
        "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom><a:solidFill><a:srgbClr val=\"00B0F0\"/>"
        "</a:solidFill></p:spPr><p:txBody><a:bodyPr anchor=\"ctr\"/><a:lstStyle/><a:p><a:pPr algn=\"ctr\"/>" +
        run +
        "丙丁</a:t></a:r></a:p></p:txBody></p:sp></p:grpSp>"
        "</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>";
    parts["ppt/slides/_rels/slide2.xml.rels"] =
        rels({{"rId1", "slideLayout", "../slideLayouts/slideLayout2.xml"},
              {"rId2", "chart", "../charts/chart1.xml"},
              {"rId3", "comments", "../comments/comment1.xml"}});
    parts["ppt/charts/chart1.xml"] =
        head +
        "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><c:chart>"
        "<c:autoTitleDeleted val=\"1\"/><c:plotArea><c:layout/><c:barChart><c:barDir val=\"col\"/>"
        "<c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/><c:ser><c:idx val=\"0\"/><c:order "
        "val=\"0\"/><c:tx><c:v>成绩</c:v></c:tx><c:cat><c:strLit><c:ptCount val=\"2\"/><c:pt idx=\"0\">"
        "<c:v>一班</c:v></c:pt><c:pt idx=\"1\"><c:v>二班</c:v></c:pt></c:strLit></c:cat><c:val><c:numLit>"
        "<c:ptCount val=\"2\"/><c:pt idx=\"0\"><c:v>86</c:v></c:pt><c:pt idx=\"1\"><c:v>91</c:v></c:pt>"
        "</c:numLit></c:val></c:ser><c:axId val=\"10\"/><c:axId val=\"20\"/></c:barChart><c:catAx>"
        "<c:axId val=\"10\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/>"
        "<c:axPos val=\"b\"/><c:crossAx val=\"20\"/></c:catAx><c:valAx><c:axId val=\"20\"/><c:scaling>"
        "<c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"0\"/><c:axPos val=\"l\"/><c:crossAx "
        "val=\"10\"/></c:valAx></c:plotArea><c:plotVisOnly val=\"1\"/></c:chart><c:externalData "
        "r:id=\"rId1\"><c:autoUpdate val=\"0\"/></c:externalData></c:chartSpace>";
    parts["ppt/charts/_rels/chart1.xml.rels"] =
        rels({{"rId1", "package", "../embeddings/Microsoft_Excel_Worksheet1.xlsx"}});
    {
        QMap<QString, QByteArray> book;
        book["xl/workbook.xml"] = head +
                                  "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                                  "main\"><sheets/></workbook>";
        QByteArray zipped;
        word::ZipParts(book, &zipped);
        parts["ppt/embeddings/Microsoft_Excel_Worksheet1.xlsx"] = zipped;
    }
    parts["ppt/commentAuthors.xml"] = head + "<p:cmAuthorLst " + ns +
                                      "><p:cmAuthor id=\"0\" name=\"王老师\" initials=\"王\" lastIdx=\"1\" "
                                      "clrIdx=\"0\"/></p:cmAuthorLst>";
    parts["ppt/comments/comment1.xml"] =
        head + "<p:cmLst " + ns +
        "><p:cm authorId=\"0\" dt=\"2024-03-01T09:00:00.000\" idx=\"1\"><p:pos x=\"10\" "
        "y=\"10\"/><p:text>图表数据要更新</p:text></p:cm></p:cmLst>";
    return parts;
}

inline QByteArray LessonPptx()
{
    QByteArray out;
    word::ZipParts(LessonParts(), &out);
    return out;
}

} // namespace presenttest
