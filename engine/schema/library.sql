-- Resource library: drawings and formulas, chemical elements, and a tree of stored documents.
-- Text columns compare without regard to letter case.

-- A group whose name ends in 公式 holds formulas; 内容 is the group's Word document.
CREATE TABLE 作图表 (
    类别 TEXT COLLATE NOCASE,
    内容 BLOB
);

-- One row per element; the drawing board also reads the columns by position.
CREATE TABLE 元素表 (
    原子序数     INTEGER,
    元素符号     TEXT COLLATE NOCASE,
    元素中文名称 TEXT COLLATE NOCASE,
    元素英文名称 TEXT COLLATE NOCASE,
    电子排布     TEXT COLLATE NOCASE,
    元素周期     TEXT COLLATE NOCASE,
    原子量       TEXT COLLATE NOCASE,
    化合价       TEXT COLLATE NOCASE
);

CREATE TABLE 文档章 (
    章 TEXT COLLATE NOCASE,
    节 TEXT COLLATE NOCASE
);

-- The dates are stored as text in the form yyyy年mm月dd日, which sorts as the date does;
-- 大小 is the file's length in whole kilobytes.
CREATE TABLE 文档表 (
    编号     INTEGER PRIMARY KEY AUTOINCREMENT,
    节       TEXT COLLATE NOCASE,
    文档名称 TEXT COLLATE NOCASE,
    类型     TEXT COLLATE NOCASE,
    建立时间 TEXT,
    大小     INTEGER,
    上传时间 TEXT,
    内容     BLOB
);
