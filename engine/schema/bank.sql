-- Question bank: one file per subject, made as a copy of the template bank.
-- Text columns compare without regard to letter case, as the bank's callers expect.
-- 编号 is filled by the database, grows with every new row and is never reused.

CREATE TABLE 文件表 (
    编号      INTEGER PRIMARY KEY AUTOINCREMENT,
    章节      TEXT COLLATE NOCASE,
    套题      TEXT COLLATE NOCASE,
    知识      TEXT COLLATE NOCASE,
    题型      TEXT COLLATE NOCASE,
    能力      TEXT COLLATE NOCASE,
    内容      BLOB,
    答案1     BLOB,
    答案2     TEXT COLLATE NOCASE,
    检录      TEXT COLLATE NOCASE,
    mDATA     DATETIME,
    TypeBlo   INTEGER,
    WrongTime INTEGER,
    RightTime INTEGER
);

CREATE TABLE 题型表 (
    编号   INTEGER PRIMARY KEY AUTOINCREMENT,
    题型   TEXT COLLATE NOCASE,
    第一卷 BOOLEAN,
    默认   TEXT COLLATE NOCASE
);

CREATE TABLE 能力表 (
    编号 INTEGER PRIMARY KEY AUTOINCREMENT,
    能力 TEXT COLLATE NOCASE
);

-- The chapter tree: parts and chapters exist only as values in the rows of their sections.
CREATE TABLE 章节表 (
    篇   TEXT COLLATE NOCASE,
    章   TEXT COLLATE NOCASE,
    章节 TEXT COLLATE NOCASE
);

CREATE TABLE 套题表 (
    模块 TEXT COLLATE NOCASE,
    套题 TEXT COLLATE NOCASE
);

-- 章节 names the chapter (章 of 章节表) the knowledge point belongs to.
CREATE TABLE 知识表 (
    章节 TEXT COLLATE NOCASE,
    知识 TEXT COLLATE NOCASE
);
