#include "RecordsetEscrita.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>

#include "Dinheiro.h"
#include "ErrosBanco.h"
#include "GColumn.h"
#include "GDataBase.h"
#include "GIndex.h"
#include "GIndexes.h"
#include "GTable.h"
#include "MotorBanco.h"
#include "Numeros.h"
#include "RecordsetOrdem.h"
#include "Recursos.h"
#include "VbDate.h"

namespace zorv {

namespace {

constexpr long kErroNenhumaAtualizada = -2147217864;
constexpr long kErroLinhaExcluida = -2147217885;
constexpr long kErroVariasLinhas = 3600;

QString TextoRecordsetEscrita(const QVariant& v) {
    if (v.typeId() == QMetaType::QString) return v.toString();
    return CStr(v);
}

qint32 LogicoRecordsetEscrita(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1 : 0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("VERDADEIRO") || t == QLatin1String("SIM"))
            return -1;
        if (t.isEmpty() || t == QLatin1String("FALSE") || t == QLatin1String("FALSO")) return 0;
        return ValorNumerico(t) != 0 ? -1 : 0;
    }
    return v.toDouble() != 0 ? -1 : 0;
}

} // namespace

RecordsetEscrita::RecordsetEscrita(GDataBase& banco, const QString& tabela)
    : banco_(banco), tabela_(tabela) {}

QVariant RecordsetEscrita::ValorParaColuna(const QVariant& valor, qint32 tipoColuna, bool nuloComoVazio) {
    if (ValorNulo(valor)) {
        if (!nuloComoVazio) return QVariant();
        switch (tipoColuna) {
        case TIPO_TEXTO:
        case TIPO_MEMO:
            return QString(QLatin1String(""));
        case TIPO_NUMERICO:
        case TIPO_LOGICO:
            return 0;
        default:
            return QVariant();
        }
    }
    switch (tipoColuna) {
    case TIPO_TEXTO:
    case TIPO_MEMO:
        return TextoRecordsetEscrita(valor);
    case TIPO_NUMERICO:
        if (valor.typeId() == QMetaType::QString) return ValorNumerico(valor.toString());
        if (valor.typeId() == QMetaType::Bool) return valor.toBool() ? -1 : 0;
        return valor.toDouble();
    case TIPO_DATA: {
        std::optional<VbDate> d = DataDoVariant(valor);
        if (!d) {
            const QString t = TextoRecordsetEscrita(valor).trimmed();
            if (t.isEmpty()) return QVariant();
            d = VbDate::DeTexto(t);
            if (!d) d = CDate(t);
        }
        if (!d)
            throw GErro(13, QStringLiteral("GRecordSet.Update"),
                        QStringLiteral("Tipo incompatível: ") + TextoRecordsetEscrita(valor));
        return QVariant::fromValue(*d);
    }
    case TIPO_LOGICO:
        return LogicoRecordsetEscrita(valor);
    default:
        return valor;
    }
}

QVariant RecordsetEscrita::Armazenado(const QString& coluna, const QVariant& dado) const {
    const GTable* tabela = banco_.Tables().Item(tabela_);
    const GColumn* c = tabela ? tabela->Columns().Item(coluna) : nullptr;
    return c ? banco_.MotorDoBanco().ValorGravado(*c, tabela_, dado) : dado;
}

QString RecordsetEscrita::Onde(const QList<Valor>& criterio, QVariantList& ligados) const {
    const MotorBanco& m = banco_.MotorDoBanco();
    QStringList partes;
    for (const Valor& c : criterio) {
        if (ValorNulo(c.Dado)) {
            partes << m.Identificador(c.Coluna) + QStringLiteral(" IS NULL");
        } else {
            partes << m.Identificador(c.Coluna) + QStringLiteral(" = ?");
            ligados << c.Dado;
        }
    }
    return partes.join(QStringLiteral(" AND "));
}

QVariantMap RecordsetEscrita::LinhaInserida() const {
    if (!banco_.Conectado()) return {};
    QSqlDatabase db = banco_.Connection();
    const QString releitura = banco_.MotorDoBanco().LeituraDoInserido(db, tabela_);
    return releitura.isEmpty() ? QVariantMap() : banco_.LinhaGuardada(releitura, {});
}

// A statement RecordsetEscrita built from the schema for a table and the columns it writes, in
// the order given: each value's column and its declared type. A table takes row after row alike,
// so it is built once per schema.
struct EscritaGuardada {
    QString tabela;
    QStringList colunas;
    QList<const GColumn*> cols;
    QList<MotorBanco::TipoColuna> tipos;
    QString sql;

    bool MesmasColunas(const QString& t, const QList<RecordsetEscrita::Valor>& valores) const {
        if (colunas.size() != valores.size() || tabela != t) return false;
        for (qsizetype k = 0; k < valores.size(); ++k)
            if (colunas[k] != valores[k].Coluna) return false;
        return true;
    }
    // Each value as its column keeps it (MotorBanco::ValorGravado).
    QVariantList Ligados(const QList<RecordsetEscrita::Valor>& valores) const {
        QVariantList ligados;
        ligados.reserve(valores.size());
        for (qsizetype k = 0; k < valores.size(); ++k)
            ligados << (cols[k] ? MotorBanco::ValorGravado(*cols[k], tipos[k], tabela, valores[k].Dado)
                                : valores[k].Dado);
        return ligados;
    }
};

// An INSERT: `sql` bare, `sqlRetorna` answering its row, `sqlLe` the read of the stored row where
// the engine reads it after the insert (made the first time it is wanted).
struct InsercaoGuardada : EscritaGuardada {
    QString sqlRetorna;
    QString sqlLe;
};

// An UPDATE, also by the criterion's columns and which of their values are Null (compared with
// IS NULL, bound no value).
struct AtualizacaoGuardada : EscritaGuardada {
    QStringList criterio;
    QList<bool> nulos;

    bool Serve(const QString& t, const QList<RecordsetEscrita::Valor>& valores,
               const QList<RecordsetEscrita::Valor>& onde) const {
        if (!MesmasColunas(t, valores) || criterio.size() != onde.size()) return false;
        for (qsizetype k = 0; k < onde.size(); ++k)
            if (criterio[k] != onde[k].Coluna || nulos[k] != ValorNulo(onde[k].Dado)) return false;
        return true;
    }
};

class EscritasGuardadas {
public:
    explicit EscritasGuardadas(qint32 tipo) : tipoBanco(tipo) {}
    const qint32 tipoBanco;
    std::vector<InsercaoGuardada> insercoes;
    std::vector<AtualizacaoGuardada> atualizacoes;
};

namespace {

// A writer keeps few tables' statements at a time: past this they are built again.
constexpr size_t kMaximoGuardadas = 32;

// The kept statement `serve` accepts, or else the one `monta` builds, kept from now on.
template <class T, class Serve, class Monta> T& Guardada(std::vector<T>& itens, Serve serve, Monta monta) {
    for (T& i : itens)
        if (serve(i)) return i;
    if (itens.size() >= kMaximoGuardadas) itens.clear();
    itens.push_back(monta());
    return itens.back();
}

} // namespace

EscritasGuardadas& RecordsetEscrita::Guardadas() const {
    std::shared_ptr<EscritasGuardadas>& g = banco_.EscritasDoBanco();
    if (!g || g->tipoBanco != banco_.DataBaseType())
        g = std::make_shared<EscritasGuardadas>(banco_.DataBaseType());
    return *g;
}

void RecordsetEscrita::EsqueceGuardadas() const {
    banco_.EscritasDoBanco().reset();
}

void RecordsetEscrita::MontaColunas(EscritaGuardada& e, const QList<Valor>& valores) const {
    const MotorBanco& m = banco_.MotorDoBanco();
    const GTable* tabela = banco_.Tables().Item(tabela_);
    e.tabela = tabela_;
    for (const Valor& v : valores) {
        e.colunas << v.Coluna;
        const GColumn* c = tabela ? tabela->Columns().Item(v.Coluna) : nullptr;
        e.cols << c;
        e.tipos << (c ? m.TipoDeclarado(*c) : MotorBanco::TipoColuna());
    }
}

QVariantMap RecordsetEscrita::Insere(const QList<Valor>& valores, bool leLinha) const {
    const QString origem = QStringLiteral("GRecordSet.Update");
    if (!banco_.Conectado())
        throw GErro(kErroObjetoFechado, origem, QStringLiteral("O banco de dados não está conectado."));
    InsercaoGuardada& ins = Guardada(
        Guardadas().insercoes, [&](const InsercaoGuardada& i) { return i.MesmasColunas(tabela_, valores); },
        [&] { return MontaInsercao(valores); });
    // The stored row comes back by RETURNING, or read after the insert where that is cheaper
    // (then with what the table's triggers did to it too). Asked of the table as it stands now.
    QSqlDatabase db = banco_.Connection();
    const MotorBanco& m = banco_.MotorDoBanco();
    const bool depois = m.LeInseridoDepois(db, tabela_);
    if (depois && leLinha && ins.sqlLe.isEmpty()) ins.sqlLe = m.LeituraDoInserido(db, tabela_);
    // Copied: a failure below drops what the connection keeps.
    const QString sql = depois ? ins.sql : ins.sqlRetorna;
    const QString le = ins.sqlLe;
    const QVariantList ligados = ins.Ligados(valores);
    ultimo_ = sql;
    ultimosValores_ = ligados;
    QVariantMap linha;
    try {
        // A recordset inserts row after row with the same statement: its prepared form is kept.
        if (!depois) {
            linha = banco_.LinhaGuardada(sql, ligados);
        } else {
            banco_.Execute(sql, ligados, true).finish();
            if (leLinha) linha = banco_.LinhaGuardada(le, {});
        }
    } catch (const GErro& e) {
        // Built again on the next insert, as the table stands then.
        EsqueceGuardadas();
        throw GErro(e.Numero(), origem, e.Descricao());
    }
    return linha;
}

InsercaoGuardada RecordsetEscrita::MontaInsercao(const QList<Valor>& valores) const {
    const MotorBanco& m = banco_.MotorDoBanco();
    const GTable* tabela = banco_.Tables().Item(tabela_);
    InsercaoGuardada ins;
    MontaColunas(ins, valores);
    QStringList nomes, marcas;
    for (const QString& coluna : ins.colunas) {
        nomes << m.Identificador(coluna);
        marcas << QStringLiteral("?");
    }
    // An internally numbered column left out is numbered in the statement itself, so that the
    // row it answers carries its number on every engine.
    if (tabela) {
        const GIndex* primario = tabela->Indexes().Primario();
        for (const GColumn* c : tabela->Columns()) {
            if (!c->SeqInterno() || std::any_of(valores.cbegin(), valores.cend(), [&](const Valor& v) {
                    return v.Coluna.compare(c->Name(), Qt::CaseInsensitive) == 0;
                }))
                continue;
            const bool chaveUnica = m.ChaveNaColunaAutoNumerada() && primario &&
                                    primario->Columns().Count() == 1 && primario->Columns().Item(c->Name());
            const QString numero = chaveUnica ? QString() : m.NumeroNoInsert(tabela_, c->Name());
            if (numero.isEmpty()) continue;
            nomes << m.Identificador(c->Name());
            marcas << numero;
        }
    }
    ins.sql = QStringLiteral("INSERT INTO ") + m.Identificador(tabela_);
    if (nomes.isEmpty())
        ins.sql += QStringLiteral(" DEFAULT VALUES");
    else
        ins.sql += QStringLiteral(" (") + nomes.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                   marcas.join(QStringLiteral(", ")) + QLatin1Char(')');
    ins.sqlRetorna = ins.sql + QStringLiteral(" RETURNING *");
    return ins;
}

AtualizacaoGuardada RecordsetEscrita::MontaAtualizacao(const QList<Valor>& valores,
                                                       const QList<Valor>& criterio) const {
    const MotorBanco& m = banco_.MotorDoBanco();
    AtualizacaoGuardada a;
    MontaColunas(a, valores);
    QStringList sets;
    for (const QString& coluna : a.colunas)
        sets << m.Identificador(coluna) + QStringLiteral(" = ?");
    for (const Valor& c : criterio) {
        a.criterio << c.Coluna;
        a.nulos << ValorNulo(c.Dado);
    }
    QVariantList semUso;
    a.sql = QStringLiteral("UPDATE ") + m.Identificador(tabela_) + QStringLiteral(" SET ") +
            sets.join(QStringLiteral(", "));
    const QString onde = Onde(criterio, semUso);
    if (!onde.isEmpty()) a.sql += QStringLiteral(" WHERE ") + onde;
    return a;
}

void RecordsetEscrita::Atualiza(const QList<Valor>& valores, const QList<Valor>& criterio) const {
    // Built once per table, columns and schema, as the inserts are, and dropped with them.
    const AtualizacaoGuardada& a = Guardada(
        Guardadas().atualizacoes,
        [&](const AtualizacaoGuardada& g) { return g.Serve(tabela_, valores, criterio); },
        [&] { return MontaAtualizacao(valores, criterio); });
    QVariantList ligados = a.Ligados(valores);
    for (const Valor& c : criterio)
        if (!ValorNulo(c.Dado)) ligados << c.Dado;
    // Copied: a failure below drops what the connection keeps.
    const QString sql = a.sql;
    try {
        ExecutaUmaLinha(
            sql, ligados, kErroNenhumaAtualizada,
            QStringLiteral(
                "Não foi possível localizar a linha para atualização: ela foi alterada ou excluída "
                "depois de lida."),
            QStringLiteral("GRecordSet.Update"));
    } catch (...) {
        // Built again on the next update, as the table stands then.
        EsqueceGuardadas();
        throw;
    }
}

void RecordsetEscrita::Exclui(const QList<Valor>& criterio) const {
    QVariantList ligados;
    QString sql = QStringLiteral("DELETE FROM ") + banco_.MotorDoBanco().Identificador(tabela_);
    const QString onde = Onde(criterio, ligados);
    if (!onde.isEmpty()) sql += QStringLiteral(" WHERE ") + onde;
    ExecutaUmaLinha(sql, ligados, kErroLinhaExcluida,
                    QStringLiteral("A linha foi excluída por outro usuário depois de lida."),
                    QStringLiteral("GRecordSet.Delete"));
}

bool RecordsetEscrita::Existe(const QList<Valor>& criterio) const {
    QVariantList ligados;
    QString sql = QStringLiteral("SELECT 1 FROM ") + banco_.MotorDoBanco().Identificador(tabela_);
    const QString onde = Onde(criterio, ligados);
    if (!onde.isEmpty()) sql += QStringLiteral(" WHERE ") + onde;
    bool achou = false;
    banco_.ExecuteGuardada(sql, ligados, [&](QSqlQuery& q) { achou = q.next(); });
    return achou;
}

void RecordsetEscrita::ExecutaUmaLinha(const QString& sql, const QVariantList& valores, long erroNenhuma,
                                       const QString& descricaoNenhuma, const QString& origem) const {
    ultimo_ = sql;
    ultimosValores_ = valores;
    if (!banco_.Conectado())
        throw GErro(kErroObjetoFechado, origem, QStringLiteral("O banco de dados não está conectado."));
    const MotorBanco& m = banco_.MotorDoBanco();
    const bool propria = banco_.TransactionCount() == 0;
    static const QString kPonto = QStringLiteral("SAVEPOINT zorv_linha");
    static const QString kDesfazPonto = QStringLiteral("ROLLBACK TO SAVEPOINT zorv_linha");
    static const QString kLiberaPonto = QStringLiteral("RELEASE SAVEPOINT zorv_linha");
    // The steps are kept prepared where the engine can, as the database's own are.
    const auto passo = [&](const QString& comando) { banco_.ExecutaComandoTransacao(comando, origem); };
    passo(propria ? m.ComandoInicio() : kPonto);
    const auto desfaz = [&] {
        try {
            if (propria) {
                passo(QStringLiteral("ROLLBACK"));
            } else {
                passo(kDesfazPonto);
                passo(kLiberaPonto);
            }
        } catch (const GErro&) {
        }
    };
    qint32 afetadas = 0;
    try {
        // Through the database's kept statements: a recordset writes row after row alike.
        banco_.Execute(sql, valores, true, &afetadas).finish();
    } catch (const GErro& e) {
        desfaz();
        throw GErro(e.Numero(), origem, e.Descricao());
    } catch (...) {
        desfaz();
        throw;
    }
    if (afetadas != 1) {
        desfaz();
        if (afetadas == 0) throw GErro(erroNenhuma, origem, descricaoNenhuma);
        QString descricao = CarregaResString(121);
        if (descricao.isEmpty())
            descricao = QStringLiteral("A operação afetaria %1 registros; nada foi gravado.").arg(afetadas);
        throw GErro(kErroVariasLinhas, origem, descricao);
    }
    try {
        passo(propria ? QStringLiteral("COMMIT") : kLiberaPonto);
    } catch (...) {
        desfaz();
        throw;
    }
}

} // namespace zorv
