// Field and Recordset: opening, moving, reading and changing rows.
#include "platform/ado/ado_impl.h"

namespace ado {

// ---------------------------------------------------------------- Field

Variant Field::Value() const
{
    return rs_ ? rs_->value(index_) : Variant();
}

void Field::setValue(const Variant& v)
{
    if (!rs_ || index_ < 0)
        return;
    RecordsetImpl& r = *rs_;
    if (!r.editable || r.cols[size_t(index_)].origin.isEmpty()) {
        r.fail(kReadOnly);
        return;
    }
    if (!r.adding && !r.onRow()) {
        r.fail(kNoRow);
        return;
    }
    r.staged[index_] = v;
}

QString Field::Name() const
{
    return rs_ && index_ < int(rs_->cols.size()) ? rs_->cols[size_t(index_)].name : QString();
}

qint64 Field::ActualSize() const
{
    const Variant v = Value();
    if (IsNull(v))
        return 0;
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().size();
    return v.toString().size();
}

bool Field::Utf8(QByteArrayView* text) const
{
    if (!rs_ || rs_->mode != RecordsetImpl::Forward || rs_->eof || index_ < 0 ||
        index_ >= int(rs_->cols.size()) || sqlite3_column_type(rs_->stmt, index_) != SQLITE_TEXT)
        return false;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(rs_->stmt, index_));
    *text = QByteArrayView(p, sqlite3_column_bytes(rs_->stmt, index_));
    return true;
}

// ---------------------------------------------------------------- Recordset

Recordset::Recordset() : d(std::make_unique<RecordsetImpl>()) {}
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&& o) noexcept : d(std::move(o.d))
{
    o.d = std::make_unique<RecordsetImpl>();
}
Recordset& Recordset::operator=(Recordset&& o) noexcept
{
    if (this != &o) {
        d = std::move(o.d);
        o.d = std::make_unique<RecordsetImpl>();
    }
    return *this;
}

bool Recordset::Open(const QString& sql, Connection& conn, CursorType cursor, LockType lock)
{
    Close();
    ConnectionImpl& c = *conn.d;
    c.error.clear();
    if (!c.db)
        return c.fail(kNotOpen);
    const jet::Statement st = jet::Translate(sql);
    if (!st.error.isEmpty())
        return c.fail(st.error);
    // A record set is opened on a select only; nothing else is run on the way.
    if (!st.select || !st.targetFile.isEmpty())
        return c.fail(QStringLiteral("语句不返回记录"));
    if (cursor == adOpenForwardOnly) {
        bool ok = false;
        *this = conn.Execute(sql, nullptr, &ok);
        return ok && State() == adStateOpen;
    }
    RecordsetImpl& r = *d;
    r.conn = conn.d;
    c.sets.insert(&r);
    if (!st.table.isEmpty()) {
        sqlite3_stmt* keys =
            c.prepare(QStringLiteral("SELECT _rowid_ FROM ") + st.table + u' ' + st.whereClause);
        r.rowStmt = c.prepare(QStringLiteral("SELECT ") + st.selectList + QStringLiteral(" FROM ") +
                              st.table + QStringLiteral(" WHERE _rowid_=?"));
        if (keys && r.rowStmt) {
            int rc;
            while ((rc = sqlite3_step(keys)) == SQLITE_ROW)
                r.keys.push_back(sqlite3_column_int64(keys, 0));
            sqlite3_finalize(keys);
            if (rc != SQLITE_DONE) {
                c.failDb();
                r.close();
                return false;
            }
            r.mode = RecordsetImpl::Keyset;
            r.table = st.table;
            r.editable = lock != adLockReadOnly;
            r.gone.assign(r.keys.size(), 0);
            r.setColumns(r.rowStmt);
            r.pos = 0;
            return true;
        }
        sqlite3_finalize(keys);
        sqlite3_finalize(r.rowStmt);
        r.rowStmt = nullptr;
        c.error.clear(); // not a table select after all (a view, a subquery): read it whole
    }
    sqlite3_stmt* all = c.prepare(st.sql);
    if (!all) {
        r.close();
        return false;
    }
    r.setColumns(all);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::vector<QVariant> values(r.cols.size());
        for (size_t i = 0; i < values.size(); ++i)
            values[i] = columnValue(all, int(i), r.cols[i].kind);
        r.rows.push_back(std::move(values));
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        c.failDb();
        r.close();
        return false;
    }
    r.mode = RecordsetImpl::Static;
    r.pos = 0;
    return true;
}

void Recordset::Close()
{
    d->close();
}

ObjectStateEnum Recordset::State() const
{
    return d->mode == RecordsetImpl::Closed ? adStateClosed : adStateOpen;
}

bool Recordset::EOF() const
{
    switch (d->mode) {
    case RecordsetImpl::Closed:
        return true;
    case RecordsetImpl::Forward:
        return d->eof;
    default:
        return !d->adding && d->pos >= d->size();
    }
}

bool Recordset::BOF() const
{
    switch (d->mode) {
    case RecordsetImpl::Closed:
        return true;
    case RecordsetImpl::Forward:
        return d->empty;
    default:
        return !d->adding && (d->pos < 0 || RecordCount() == 0);
    }
}

void Recordset::MoveFirst()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        if (r.atFirst)
            return;
        // Forward-only: run the statement again from its start.
        sqlite3_reset(r.stmt);
        r.atFirst = true;
        r.stepForward();
        return;
    }
    if (!r.readyToMove())
        return;
    r.pos = 0;
    r.skipGone(1);
}

void Recordset::MoveNext()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        if (!r.eof) {
            r.atFirst = false;
            r.stepForward();
        }
        return;
    }
    if (!r.readyToMove())
        return;
    if (r.pos < r.size())
        ++r.pos;
    r.skipGone(1);
}

void Recordset::MovePrevious()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        r.fail(QStringLiteral("只进记录集不能后退"));
        return;
    }
    if (!r.readyToMove())
        return;
    if (r.pos >= 0)
        --r.pos;
    r.skipGone(-1);
}

void Recordset::MoveLast()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode == RecordsetImpl::Forward) {
        r.fail(QStringLiteral("只进记录集不能后退"));
        return;
    }
    if (!r.readyToMove())
        return;
    r.pos = r.size() - 1;
    r.skipGone(-1);
    if (r.pos < 0)
        r.pos = r.size();
}

qint64 Recordset::RecordCount() const
{
    switch (d->mode) {
    case RecordsetImpl::Closed:
    case RecordsetImpl::Forward:
        return -1;
    case RecordsetImpl::Static:
        return qint64(d->rows.size());
    case RecordsetImpl::Keyset:
        break;
    }
    return qint64(std::count(d->gone.begin(), d->gone.end(), 0));
}

int Recordset::FieldsCount() const
{
    return d->mode == RecordsetImpl::Closed ? 0 : int(d->cols.size());
}

Field Recordset::Fields(int index)
{
    if (d->mode == RecordsetImpl::Closed || index < 0 || index >= int(d->cols.size()))
        return Field(nullptr, -1);
    return Field(d.get(), index);
}

Field Recordset::Fields(const QString& name)
{
    const auto it = d->byName.constFind(name.trimmed().toCaseFolded());
    if (d->mode == RecordsetImpl::Closed || it == d->byName.constEnd())
        return Field(nullptr, -1);
    return Field(d.get(), *it);
}

bool Recordset::AddNew()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (!r.editable)
        return r.fail(r.mode == RecordsetImpl::Closed ? kNotOpen : kReadOnly);
    if ((r.adding || !r.staged.empty()) && !r.update())
        return false;
    r.adding = true;
    r.staged.clear();
    return true;
}

bool RecordsetImpl::update()
{
    if (!adding && staged.empty())
        return true;
    ConnectionImpl& c = *conn;
    QString sqlText;
    std::vector<const QVariant*> values;
    if (adding) {
        QStringList names, marks;
        for (auto& [i, v] : staged) {
            names << quoteName(cols[size_t(i)].origin);
            marks << QStringLiteral("?");
            values.push_back(&v);
        }
        sqlText = names.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                  : QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                                        .arg(table, names.join(u','), marks.join(u','));
    } else {
        if (!onRow())
            return fail(kNoRow);
        QStringList sets;
        for (auto& [i, v] : staged) {
            sets << quoteName(cols[size_t(i)].origin) + QStringLiteral("=?");
            values.push_back(&v);
        }
        sqlText = QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_=?").arg(table, sets.join(u','));
    }
    sqlite3_stmt* st = c.reuse(sqlText);
    if (!st)
        return false;
    int idx = 1;
    for (const QVariant* v : values)
        bindValue(st, idx++, *v);
    if (!adding)
        sqlite3_bind_int64(st, idx, keys[size_t(pos)]);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        c.failDb(); // before the reset, while the message is the step's
    c.keep(sqlText, st);
    if (rc != SQLITE_DONE)
        return false;
    if (adding) {
        keys.push_back(sqlite3_last_insert_rowid(c.db));
        gone.push_back(0);
        pos = qint64(keys.size()) - 1;
    } else {
        for (auto& [i, v] : staged)
            if (cols[size_t(i)].rowid && !IsNull(v))
                keys[size_t(pos)] = v.toLongLong();
    }
    adding = false;
    staged.clear();
    rowPos = -1;
    return true;
}

bool Recordset::Update()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode != RecordsetImpl::Keyset || !r.editable)
        return r.fail(r.mode == RecordsetImpl::Closed ? kNotOpen : kReadOnly);
    return r.update();
}

void Recordset::CancelUpdate()
{
    d->adding = false;
    d->staged.clear();
}

bool Recordset::Delete()
{
    RecordsetImpl& r = *d;
    r.clearError();
    if (r.mode != RecordsetImpl::Keyset || !r.editable)
        return r.fail(r.mode == RecordsetImpl::Closed ? kNotOpen : kReadOnly);
    if (r.adding) {
        CancelUpdate();
        return true;
    }
    if (!r.onRow())
        return r.fail(kNoRow);
    sqlite3_stmt* st = r.conn->prepare(QStringLiteral("DELETE FROM %1 WHERE _rowid_=?").arg(r.table));
    if (!st)
        return false;
    sqlite3_bind_int64(st, 1, r.keys[size_t(r.pos)]);
    const int rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return r.conn->failDb();
    r.gone[size_t(r.pos)] = 1;
    r.staged.clear();
    r.rowPos = -1;
    return true;
}

} // namespace ado
