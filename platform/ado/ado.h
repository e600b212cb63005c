#pragma once
// ADO over SQLite: the connection, record sets, fields, binary streams and compaction the
// system's code uses, with the Windows names. Statements are Jet SQL; see jet.h.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstdio>
#include <memory>

// ADO's end test is called EOF; C's macro of that name goes (stdio is already in, so it
// stays gone). Code that wants C's value uses std::char_traits<char>::eof().
#ifdef EOF
#undef EOF
#endif

namespace ado {

enum ConnectModeEnum {
    adModeUnknown = 0,
    adModeShareDenyNone = 16,
    // Share Deny Read|Share Deny Write: no other connection, here or in another process.
    adModeShareExclusive = 12,
};
using ShareMode = ConnectModeEnum;

enum CursorTypeEnum { adOpenForwardOnly = 0, adOpenKeyset = 1, adOpenDynamic = 2, adOpenStatic = 3 };
using CursorType = CursorTypeEnum;

enum LockTypeEnum { adLockReadOnly = 1, adLockPessimistic = 2, adLockOptimistic = 3 };
using LockType = LockTypeEnum;

enum ObjectStateEnum { adStateClosed = 0, adStateOpen = 1 };

enum SearchDirectionEnum { adSearchBackward = -1, adSearchForward = 1 };

enum StreamTypeEnum { adTypeBinary = 1, adTypeText = 2 };

enum SaveOptionsEnum { adSaveCreateNotExist = 1, adSaveCreateOverWrite = 2 };

// A field value: QString text, qint64 or double number, QDateTime date, QByteArray long
// binary, a null QVariant for no value. A column declared DATE/DATETIME gives a QDateTime when
// its text reads as a date (yyyy-MM-dd, yyyy/M/d, yyyy年M月d日, with or without a time), else
// the text; a BOOLEAN/BIT column gives a bool. Dates are stored as "yyyy-MM-dd HH:mm:ss".
using Variant = QVariant;
inline bool IsNull(const Variant& v)
{
    return !v.isValid() || v.isNull();
}

class Recordset;
struct ConnectionImpl;
struct RecordsetImpl;

class Connection
{
public:
    Connection();
    ~Connection(); // closes the file (and every record set still open on it)
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // `dbPath` is a file path, never a connection string: a ';' in it is part of the name.
    // adModeShareExclusive: fails while any other connection (any process) has the file open;
    // adModeShareDenyNone: fails only while the file is open exclusively elsewhere.
    // Missing, empty, truncated or non-database files fail with false.
    bool Open(const QString& dbPath, ShareMode mode = adModeShareExclusive);
    void Close();
    ObjectStateEnum State() const;
    // The path given to the last successful Open; empty when closed.
    QString ConnectionString() const;

    // Runs a Jet statement. Row-returning statements give an open forward-only read-only
    // record set; others give a closed one and the number of rows they changed. On failure
    // the record set is closed, `*ok` is false and LastError() holds the database's message.
    Recordset Execute(const QString& sql, qint64* RecordsAffected = nullptr, bool* ok = nullptr);

    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();

    // Text of the last database error on this connection; empty after a call that succeeded.
    QString LastError() const;

private:
    friend class Recordset;
    std::shared_ptr<ConnectionImpl> d;
};

// One column of the current row of a record set; a handle, cheap to copy.
class Field
{
public:
    Variant Value() const;
    // Stages a new value (null included) for the current or new row; Recordset::Update writes it.
    void setValue(const Variant& v);
    QString Name() const;
    // Bytes of a long binary value, characters of a text; 0 for null.
    qint64 ActualSize() const;
    // A text of a forward-only set's current row as the file holds it (UTF-8), without making a
    // value of it: valid until the set moves. False for anything but a text there.
    bool Utf8(QByteArrayView* text) const;
    // False for a field asked for by a name or position the record set does not have.
    bool isValid() const { return rs_ && index_ >= 0; }

private:
    friend class Recordset;
    Field(RecordsetImpl* rs, int index) : rs_(rs), index_(index) {}
    RecordsetImpl* rs_ = nullptr;
    int index_ = -1;
};

class Recordset
{
public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // adOpenForwardOnly/adLockReadOnly reads rows as it moves; adOpenKeyset/adLockPessimistic
    // holds the rows of a single-table select and allows AddNew, field changes, Update, Delete.
    // Fails (false, LastError() on the connection) when the connection is closed or the
    // statement is rejected.
    bool Open(const QString& sql, Connection& conn, CursorType cursor = adOpenForwardOnly,
              LockType lock = adLockReadOnly);
    void Close();
    ObjectStateEnum State() const;

    bool EOF() const;
    bool BOF() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious(); // keyset sets only
    void MoveLast();
    // -1 for a forward-only set, as ADO gives it.
    qint64 RecordCount() const;

    int FieldsCount() const;
    Field Fields(int index);
    Field Fields(const QString& name); // names ignore case

    // Criteria "<column> <op> <value>" with op =, <>, <, >, <=, >= or LIKE; the value a
    // number, a 'text' (quotes doubled), #date# or Null. Starts at the current row after
    // skipping `skip` rows; lands on the match, or on EOF (forward) / BOF (backward).
    bool Find(const QString& criteria, qint64 skip = 0, SearchDirectionEnum direction = adSearchForward);

    // Keyset sets only. AddNew starts a new row (fields null); Update writes the staged
    // values (inserting the new row, after which its key field reads the key it was given);
    // Delete removes the current row.
    bool AddNew();
    bool Update();
    void CancelUpdate();
    bool Delete();

private:
    friend class Connection;
    friend class Field;
    std::unique_ptr<RecordsetImpl> d;
};

// Binary stream between a field value and a file.
class Stream
{
public:
    StreamTypeEnum Type() const { return type_; }
    void Type(StreamTypeEnum t) { type_ = t; }
    void Open();
    void Close();
    ObjectStateEnum State() const { return open_ ? adStateOpen : adStateClosed; }
    void Write(const QByteArray& bytes); // appends
    QByteArray Read() const;             // everything in the stream
    qint64 Size() const { return data_.size(); }
    // adSaveCreateOverWrite replaces an existing file atomically; adSaveCreateNotExist fails
    // when the file exists.
    bool SaveToFile(const QString& path, SaveOptionsEnum options = adSaveCreateNotExist);
    // Replaces the file in one step like adSaveCreateOverWrite, but does not wait for the disk:
    // for throw-away files written and read back at once, not for the user's documents.
    bool SaveToScratchFile(const QString& path);
    // Replaces the stream's contents with the file's bytes.
    bool LoadFromFile(const QString& path);

private:
    StreamTypeEnum type_ = adTypeBinary;
    bool open_ = false;
    QByteArray data_;
};

// Writes a compacted copy of the database `source` to the new file `dest` (which must not
// exist). Fails, leaving `source` untouched, when it is open on any connection or is no
// database.
bool CompactDatabase(const QString& source, const QString& dest);
// Moves `tmp` over `target` in one step (same file system): `target` is either the old or
// the new file, never missing or partial.
bool ReplaceFile(const QString& tmp, const QString& target);

} // namespace ado
