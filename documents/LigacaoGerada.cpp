/*
 * Builds the link key of a generated row, and writes or deletes that row by the key in a given
 * table. GravaGerada looks the key up first. A found row has the given columns rewritten. A
 * missing one is inserted with a new key of its own from the table's counter, which is confirmed
 * after the insert.
 */
#include "LigacaoGerada.h"

#include <QSqlQuery>
#include <QStringList>

#include "GDataBase.h"
#include "Sequencial.h"
#include "Textos.h"

namespace zorv {

QString ChaveLigacaoGerada(int origem, qint64 intLan) {
    // PreencheEsquerda gets the origin with 3 and the number with 8, both with "0"; "-001-000"
    // always ends the key.
    return PreencheEsquerda(origem, 3, QStringLiteral("0")) + QLatin1Char('-') +
           PreencheEsquerda(intLan, 8, QStringLiteral("0")) + QStringLiteral("-001-000");
}

qint64 ValorInterno(const QVariantMap& linha) {
    for (auto it = linha.cbegin(); it != linha.cend(); ++it)
        if (it.key().compare(QLatin1String("Int~lan"), Qt::CaseInsensitive) == 0) return it.value().toLongLong();
    return 0;
}

bool GravaGerada(GDataBase& banco, const TabelaGerada& t, const QString& chave, const QList<ColunaGerada>& colunas) {
    QSqlQuery q = banco.Execute(QStringLiteral("SELECT [%1] FROM [%2] WHERE [Cod~lan] = ?").arg(t.colunaChave, t.tabela),
                                {chave});
    const bool existe = q.next();
    // The lookup's result is released before the next statement runs on the same database object.
    q.finish();
    QVariantList valores;
    if (existe) {
        QStringList sets;
        for (const auto& c : colunas) {
            sets << QStringLiteral("[%1] = ?").arg(c.coluna);
            valores << c.valor;
        }
        valores << chave;
        banco.Execute(QStringLiteral("UPDATE [%1] SET %2 WHERE [Cod~lan] = ?").arg(t.tabela, sets.join(", ")), valores);
        // An existing row keeps its own key and "Cod~lan"; false tells the caller that nothing was
        // added.
        return false;
    }
    // The counter starts from an empty text or from 0, as chaveTexto says.
    const QVariant codigo = ProximoSequencial(banco, t.tabela, t.colunaChave, t.chaveTexto ? QVariant(QString()) : QVariant(0), 1, {});
    QStringList nomes{QStringLiteral("[Cod~lan]"), QStringLiteral("[%1]").arg(t.colunaChave)};
    QStringList marcas{QStringLiteral("?"), QStringLiteral("?")};
    valores << chave << codigo;
    for (const auto& c : colunas) {
        nomes << QStringLiteral("[%1]").arg(c.coluna);
        marcas << QStringLiteral("?");
        valores << c.valor;
    }
    banco.Execute(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)").arg(t.tabela, nomes.join(", "), marcas.join(", ")), valores);
    // The counter is confirmed only after the insert has returned.
    ConfirmaSequencial(banco, t.tabela, t.colunaChave, {});
    return true;
}

void ExcluiGerada(GDataBase& banco, const TabelaGerada& t, const QString& chave) {
    banco.Execute(QStringLiteral("DELETE FROM [%1] WHERE [Cod~lan] = ?").arg(t.tabela), {chave});
}

} // namespace zorv
