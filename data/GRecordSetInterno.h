#pragma once
// Helpers shared by the recordset's source files, and by writers that store a row as the
// recordset stores it.
#include <QSqlField>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <vector>

#include "GColumn.h"
#include "GErro.h"
#include "GRecordSet.h"
#include "Numeros.h"
#include "RecordsetDados.h"
#include "RecordsetEscrita.h"
#include "RecordsetOrdem.h"
#include "TipoColuna.h"
#include "VbDate.h"

namespace zorv::recordset_interno {
constexpr int kLote = 5000;
// Rows a walk fetches at a time while it reads them: few enough to be read again from the cache.
constexpr int kLoteCaminhada = 256;
// How long the background fetch goes on before letting the events run (milliseconds).
constexpr int kFatiaBuscaMs = 40;
constexpr long kErroSemLinha = 3021;
constexpr long kErroArgumento = 3001;
constexpr long kErroItem = 3265;
constexpr long kErroNaoAtualizavel = 3251;

// The recordsets whose fetch is still running, so that a write can let them finish first.
// A connection and its recordsets live on one thread.
inline std::vector<GRecordSet*>& ComBuscaPendente() {
    thread_local std::vector<GRecordSet*> lista;
    return lista;
}

inline void TiraPendente(GRecordSet* rs) {
    auto& l = ComBuscaPendente();
    l.erase(std::remove(l.begin(), l.end(), rs), l.end());
}

// Whether a position of a view stands on a row (not before the first, past the last, or on
// one deleted from under it), and that row. One definition for the current-row lookup and the
// walk's steps, which take it inline.
inline bool NaVisao(const RecordsetDados* dados, const std::vector<int>& visao, qint64 pos, bool excluida) {
    // A position before the first row is negative, so as unsigned it is past the last too.
    return dados && !excluida && quint64(pos) < visao.size();
}

inline const LinhaRecordset* LinhaNaVisao(const RecordsetDados* dados, const std::vector<int>& visao,
                                          qint64 pos, bool excluida) {
    return NaVisao(dados, visao, pos, excluida) ? &dados->Linhas[size_t(visao[size_t(pos)])] : nullptr;
}

// The text of an index given as a name, or none.
inline const QString* NomeDoIndice(const QVariant& indice) {
    return indice.typeId() == QMetaType::QString ? static_cast<const QString*>(indice.constData()) : nullptr;
}

// A name a walk read before, among those kept, or none. The same literal, or a copy of the
// same text, shares its characters with the one kept: found by their address, the texts are
// compared only when this finds nothing.
template <class Nomes>
inline auto NomeJaLido(const Nomes& nomes, const QString& nome) -> decltype(&nomes[0]) {
    const char16_t* letras = nome.data_ptr().data();
    for (const auto& n : nomes)
        if (n.nome.data_ptr().data() == letras && n.nome.size() == nome.size() && n.coluna) return &n;
    return nullptr;
}

inline QVariant Nulo() {
    return QVariant::fromValue(nullptr);
}

inline QVariant Inteiro16(qint16 v) {
    return QVariant::fromValue(v);
}

inline QString SemQuebras(QString s) {
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    return s;
}

// A value set on a column, as the row will hold it: an empty text is Null in a text, date or
// memo column that allows Null.
inline QVariant ValorAtribuido(const GColumn& col, const QVariant& valor) {
    const qint32 tipo = col.ColumnType();
    if (col.Nullable() && (tipo == TIPO_TEXTO || tipo == TIPO_DATA || tipo == TIPO_MEMO) &&
        valor.typeId() == QMetaType::QString && valor.toString().isEmpty())
        return Nulo();
    return valor;
}

// The text form two values are compared by to tell a change (Null reads as the empty text).
inline QString TextoComparavel(const QVariant& v) {
    if (ValorNulo(v) || EhVazioVariant(v)) return QString();
    if (const auto d = DataDoVariant(v)) return d->TextoDataHora();
    if (v.typeId() == QMetaType::QString) return v.toString();
    try {
        return CStr(v);
    } catch (const GErro&) {
        return v.toString();
    }
}

// Whether TextoComparavel(v) differs from a Null's, without writing a number out: every number
// has a text of its own, and a text is its own comparable form.
inline bool DifereDoNulo(const QVariant& v) {
    if (ValorNulo(v) || EhVazioVariant(v)) return false;
    if (VariantNumerico(v)) return true;
    if (v.typeId() == QMetaType::QString) return !static_cast<const QString*>(v.constData())->isEmpty();
    return !TextoComparavel(v).isEmpty();
}

inline qint32 TipoDoCampo(const QSqlField& f) {
    switch (f.metaType().id()) {
    case QMetaType::QString:
        return f.length() > 300 ? TIPO_MEMO : TIPO_TEXTO;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return TIPO_DATA;
    case QMetaType::Bool:
        return TIPO_LOGICO;
    case QMetaType::QByteArray:
        return TIPO_IMAGEM;
    case QMetaType::UnknownType:
        return TIPO_TEXTO;
    default:
        return TIPO_NUMERICO;
    }
}

// Runs one write of `escrita` and leaves its statement and values in `comando` and `valores`,
// for a failure report as much as after success.
template <class Escreve>
inline auto Anotando(const RecordsetEscrita& escrita, QString& comando, QVariantList& valores, Escreve&& escreve) {
    struct Anota {
        const RecordsetEscrita& e;
        QString& c;
        QVariantList& v;
        ~Anota() {
            c = e.UltimoComando();
            v = e.UltimosValores();
        }
    } anota{escrita, comando, valores};
    return escreve();
}

// A position when the index reads as the text of its number, otherwise a name.
inline bool EhPosicao(const QVariant& indice, int& posicao) {
    if (VariantNumerico(indice)) {
        posicao = indice.toInt();
        return true;
    }
    const QString t = indice.toString();
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && QString::number(n) == t) {
        posicao = n;
        return true;
    }
    return false;
}

} // namespace zorv::recordset_interno
