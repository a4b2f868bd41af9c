#pragma once
#include <QSqlDatabase>
#include <QString>

namespace zorv {

// A Qt SQL connection made for one task (building or checking a database): closed and
// forgotten with this object, which must outlive every QSqlDatabase and QSqlQuery on it.
class ConexaoTemporaria {
public:
    explicit ConexaoTemporaria(const char* prefixo) : nome_(NovoNome(prefixo)) {}
    ~ConexaoTemporaria() {
        {
            QSqlDatabase db = QSqlDatabase::database(nome_, false);
            if (db.isValid()) db.close();
        }
        QSqlDatabase::removeDatabase(nome_);
    }
    ConexaoTemporaria(const ConexaoTemporaria&) = delete;
    ConexaoTemporaria& operator=(const ConexaoTemporaria&) = delete;

    const QString& Nome() const { return nome_; }

private:
    static QString NovoNome(const char* prefixo) {
        static quint64 contador = 0;
        return QStringLiteral("%1-%2").arg(QLatin1String(prefixo)).arg(++contador);
    }
    QString nome_;
};

} // namespace zorv
