#include "ArmazemConsultas.h"

#include "ClausulasSQL.h"
#include "Win1252.h"

#include <QLockFile>

namespace zorv {

namespace {

const QString kSecaoConsultas = QLatin1String(ArmazemConsultas::kSecao);
const QString kNome = QStringLiteral("Nome da consulta ");
const QString kEdicao = QStringLiteral("Edicao ");
const QString kFiltro = QStringLiteral("SQL Filtro Inicial ");
const QString kOrdem = QStringLiteral("SQL Ordem Inicial ");
const QString kSql = QStringLiteral("SQL ");
const QString kUsuario = QStringLiteral("Usuário ");
const QString kBanco = QStringLiteral("Banco de dados ");

QString Chave(const QString& raiz, int i) {
    return raiz + QString::number(i);
}
QString Chave(const QString& raiz, int i, int j) {
    return raiz + QString::number(i) + QLatin1Char('.') + QString::number(j);
}
QString AparaFim(QString s) {
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}
QString Le(const ConteudoIni& ini, const QString& chave) {
    return ini.Valor(kSecaoConsultas, chave).value_or(QString());
}
// A value the reader would change (blanks or a double quote at both ends) goes inside one more
// pair of double quotes, which the reader takes off.
void GravaValor(ConteudoIni& ini, const QString& chave, const QString& valor) {
    const bool aspas = valor.size() >= 2 && valor.front() == u'"' && valor.back() == u'"';
    const bool brancos = !valor.isEmpty() && (valor.front().isSpace() || valor.back().isSpace());
    ini.Grava(kSecaoConsultas, chave, aspas || brancos ? u'"' + valor + u'"' : valor);
}
// The key's value under another key, as the reader reads it; none deletes that key.
void Copia(ConteudoIni& ini, const QString& de, const QString& para) {
    if (const auto v = ini.Valor(kSecaoConsultas, de))
        GravaValor(ini, para, *v);
    else
        ini.ApagaChave(kSecaoConsultas, para);
}
bool BrancoGuardado(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
// The statement on one line: each run of white space outside its stretches (texts, names,
// comments) one blank, the ends trimmed; the stretches as they are.
QString UmaLinha(const QString& sql) {
    const QString s = sql.trimmed();
    QString r;
    qsizetype i = 0;
    const auto foraAte = [&](qsizetype fim) {
        for (; i < fim; ++i)
            if (!BrancoGuardado(s[i]))
                r += s[i];
            else if (!r.endsWith(u' '))
                r += u' ';
    };
    for (const TrechoSQL& t : TrechosSQL(s)) {
        foraAte(t.Inicio);
        r += QStringView(s).mid(t.Inicio, t.Fim - t.Inicio);
        i = t.Fim;
    }
    foraAte(s.size());
    return AparaFim(r);
}

// The lock of one change: a station that holds it for more than 30 s is taken for dead; a
// change waits at most 5 s for it.
class Trava {
public:
    explicit Trava(const QString& arquivo) : trava_(arquivo + QStringLiteral(".lock")) {
        trava_.setStaleLockTime(30000);
        ok_ = trava_.tryLock(5000);
    }
    bool Ok() const { return ok_; }
    // A lock another station holds, as opposed to a folder where none can be made.
    bool Ocupada() const { return trava_.error() == QLockFile::LockFailedError; }

private:
    QLockFile trava_;
    bool ok_ = false;
};

template <class Mudanca> ArmazemConsultas::Resultado Altera(const QString& arquivo, Mudanca mudanca) {
    using R = ArmazemConsultas::Resultado;
    Trava trava(arquivo);
    if (!trava.Ok()) return trava.Ocupada() ? R::Travado : R::FalhaEscrita;
    QByteArray bytes;
    if (!LeArquivoIni(arquivo, bytes)) return R::FalhaLeitura;
    ConteudoIni ini(bytes);
    if (const R r = mudanca(ini); r != R::Ok) return r;
    return GravaArquivoIni(arquivo, ini.Bytes()) ? R::Ok : R::FalhaEscrita;
}

} // namespace

QString EntradaConsulta::Completa() const {
    QString s = Sql;
    if (!Filtro.isEmpty()) s += QStringLiteral(" WHERE ") + Filtro;
    if (!Ordem.isEmpty()) s += QStringLiteral(" ORDER BY ") + Ordem;
    s = AparaFim(s);
    if (s.endsWith(u';')) s.chop(1);
    return s;
}

QString EntradaConsulta::Comando() const {
    return JuntaClausulasSQL(Sql.trimmed(), Filtro, Ordem);
}

bool EntradaConsulta::VisivelPara(const QString& usuario) const {
    return !Nome.isEmpty() && !Nome.contains(u'~') && !Sql.isEmpty() &&
           (Usuario == QLatin1String(ArmazemConsultas::kTodos) || Usuario == usuario);
}

QStringList ArmazemConsultas::Pedacos(const QString& texto) {
    // A blank inside a text, a name or a comment is no cut point: the reader's blank between
    // pieces would stand for a run of them.
    std::vector<bool> corte(size_t(texto.size()));
    for (qsizetype k = 0; k < texto.size(); ++k)
        corte[size_t(k)] = texto[k] == u' ';
    for (const TrechoSQL& t : TrechosSQL(texto))
        std::fill(corte.begin() + t.Inicio, corte.begin() + t.Fim, false);
    QStringList r;
    const qsizetype n = texto.size();
    qsizetype i = 0;
    do {
        // Blanks at a cut point only separate pieces: the reader puts one blank back.
        while (i < n && corte[size_t(i)])
            ++i;
        qsizetype fim = n;
        if (n - i > kTamanhoPedaco) {
            // The last cut point within a piece's length, else the first one after it.
            qsizetype k = i + kTamanhoPedaco - 1;
            while (k > i && !corte[size_t(k)])
                --k;
            if (k == i) {
                k = i + kTamanhoPedaco;
                while (k < n && !corte[size_t(k)])
                    ++k;
            }
            fim = k;
        }
        qsizetype f = fim;
        while (f > i && corte[size_t(f - 1)])
            --f;
        r << texto.mid(i, f - i);
        i = fim;
        while (i < n && corte[size_t(i)])
            ++i;
    } while (i < n);
    return r;
}

QString ArmazemConsultas::LeTexto(const ConteudoIni& ini, const QString& raiz, int i) {
    QString r;
    for (int j = 1;; ++j) {
        const QString p = Le(ini, Chave(raiz, i, j));
        if (p.isEmpty()) break;
        r += p + QLatin1Char(' ');
    }
    return AparaFim(r);
}

void ArmazemConsultas::GravaTexto(ConteudoIni& ini, const QString& raiz, int i, const QString& texto) {
    // A value holds no line break: it would end the key's line.
    const QStringList pedacos = Pedacos(LinhaIni(texto));
    int j = 0;
    for (const QString& p : pedacos)
        GravaValor(ini, Chave(raiz, i, ++j), p);
    for (++j; !Le(ini, Chave(raiz, i, j)).isEmpty(); ++j)
        ini.ApagaChave(kSecaoConsultas, Chave(raiz, i, j));
}

int ArmazemConsultas::Numero(const ConteudoIni& ini, const QString& nome) {
    int i = 1;
    for (;; ++i) {
        const QString n = Le(ini, Chave(kNome, i));
        if (n.isEmpty() || n == nome) break;
    }
    return i;
}

EntradaConsulta ArmazemConsultas::Entrada(const ConteudoIni& ini, int i) {
    EntradaConsulta e;
    e.Numero = i;
    e.Nome = Le(ini, Chave(kNome, i));
    e.EdicaoManual = InteiroPerfil(Le(ini, Chave(kEdicao, i)), 0) != 0;
    e.Usuario = Le(ini, Chave(kUsuario, i));
    e.Sql = LeTexto(ini, kSql, i);
    e.Filtro = LeTexto(ini, kFiltro, i);
    e.Ordem = LeTexto(ini, kOrdem, i);
    return e;
}

std::vector<EntradaConsulta> ArmazemConsultas::Entradas(const ConteudoIni& ini) {
    std::vector<EntradaConsulta> r;
    for (int i = 1; !Le(ini, Chave(kNome, i)).isEmpty(); ++i)
        r.push_back(Entrada(ini, i));
    return r;
}

ImpedimentoConsulta ArmazemConsultas::Impedimento(const QString& nome, const QString& sql) {
    using Tipo = ImpedimentoConsulta::Tipo;
    for (const QString& texto : {nome, sql})
        for (qsizetype k = 0; k < texto.size(); ++k)
            if (CodigoWin1252(texto[k]) < 0)
                return {Tipo::Caractere, texto.mid(k, texto[k].isHighSurrogate() ? 2 : 1)};
    const auto quebra = [](QStringView t) { return t.contains(u'\r') || t.contains(u'\n'); };
    if (quebra(nome)) return {Tipo::QuebraDeLinha, nome};
    const QString s = sql.trimmed();
    for (const TrechoSQL& t : TrechosSQL(s)) {
        const QString trecho = s.mid(t.Inicio, t.Fim - t.Inicio);
        if (quebra(trecho)) return {Tipo::QuebraDeLinha, trecho};
        if (trecho.startsWith(u'"') && trecho.contains(u']')) return {Tipo::ColcheteNoNome, trecho};
    }
    return {};
}

int ImpedimentoConsulta::Mensagem() const {
    switch (Motivo) {
    case Tipo::Caractere:
        return 26741;
    case Tipo::ColcheteNoNome:
        return 26742;
    default:
        return 26740;
    }
}

void ArmazemConsultas::Grava(ConteudoIni& ini, const QString& nome, bool edicaoManual, const QString& texto,
                             const QString& usuario) {
    const QString sql = UmaLinha(texto);
    const int i = Numero(ini, nome);
    GravaValor(ini, Chave(kNome, i), nome);
    GravaValor(ini, Chave(kEdicao, i), edicaoManual ? QStringLiteral("-1") : QStringLiteral("0"));
    GravaTexto(ini, kFiltro, i, ClausulaSQL(sql, SQL_WHERE, true));
    GravaTexto(ini, kOrdem, i, ClausulaSQL(sql, SQL_ORDER_BY, true));
    // One line: the clauses the rebuild puts on lines of their own, joined by one blank.
    QStringList linhas;
    for (const QString& l :
         TrocaClausulaSQL(TrocaClausulaSQL(sql, SQL_ORDER_BY, QString()), SQL_WHERE, QString()).split(u'\n'))
        if (!l.trimmed().isEmpty()) linhas << l.trimmed();
    GravaTexto(ini, kSql, i, linhas.join(QLatin1Char(' ')));
    GravaValor(ini, Chave(kUsuario, i), usuario);
}

bool ArmazemConsultas::Apaga(ConteudoIni& ini, const QString& nome) {
    const int i = Numero(ini, nome);
    if (Le(ini, Chave(kNome, i)).isEmpty()) return false;
    const QString raizes[] = {kSql, kFiltro, kOrdem};
    // Pieces are taken while their keys stand, so the empty piece 1 of an empty text goes too.
    const auto existe = [&](const QString& raiz, int a, int j) {
        return ini.Valor(kSecaoConsultas, Chave(raiz, a, j)).has_value();
    };
    const auto apagaPedacos = [&](const QString& raiz, int a) {
        for (int j = 1; existe(raiz, a, j); ++j)
            ini.ApagaChave(kSecaoConsultas, Chave(raiz, a, j));
    };
    for (const QString& raiz : raizes)
        apagaPedacos(raiz, i);
    int ultimo = i;
    for (int a = i + 1; !Le(ini, Chave(kNome, a)).isEmpty(); ++a) {
        for (const QString& k : {kNome, kEdicao, kUsuario, kBanco})
            Copia(ini, Chave(k, a), Chave(k, a - 1));
        for (const QString& raiz : raizes) {
            int j = 1;
            for (; existe(raiz, a, j); ++j) {
                Copia(ini, Chave(raiz, a, j), Chave(raiz, a - 1, j));
                ini.ApagaChave(kSecaoConsultas, Chave(raiz, a, j));
            }
            // A longer text of the entry that moved down leaves no piece behind.
            for (; existe(raiz, a - 1, j); ++j)
                ini.ApagaChave(kSecaoConsultas, Chave(raiz, a - 1, j));
        }
        ultimo = a;
    }
    for (const QString& k : {kNome, kEdicao, kUsuario, kBanco})
        ini.ApagaChave(kSecaoConsultas, Chave(k, ultimo));
    for (const QString& raiz : raizes)
        apagaPedacos(raiz, ultimo);
    return true;
}

std::vector<EntradaConsulta> ArmazemConsultas::Entradas(bool* ok) const {
    QByteArray bytes;
    const bool lido = LeArquivoIni(arquivo_, bytes);
    if (ok) *ok = lido;
    if (!lido) return {};
    return Entradas(ConteudoIni(bytes));
}

std::optional<EntradaConsulta> ArmazemConsultas::Procura(const QString& nome) const {
    QByteArray bytes;
    if (nome.isEmpty() || !LeArquivoIni(arquivo_, bytes)) return std::nullopt;
    const ConteudoIni ini(bytes);
    const int i = Numero(ini, nome);
    if (Le(ini, Chave(kNome, i)).isEmpty()) return std::nullopt;
    return Entrada(ini, i);
}

ArmazemConsultas::Resultado ArmazemConsultas::Grava(const QString& nome, bool edicaoManual,
                                                    const QString& sql, const QString& usuario,
                                                    const QString& autor) const {
    if (Impedimento(nome, sql)) return Resultado::Impedida;
    return Altera(arquivo_, [&](ConteudoIni& ini) {
        // Looked at under the lock, so that no other station's save slips in between.
        const QString dono = Le(ini, Chave(kUsuario, Numero(ini, nome)));
        if (!Le(ini, Chave(kNome, Numero(ini, nome))).isEmpty() && dono != QLatin1String(kTodos) &&
            dono != autor)
            return Resultado::DeOutroUsuario;
        Grava(ini, nome, edicaoManual, sql, usuario);
        return Resultado::Ok;
    });
}

ArmazemConsultas::Resultado ArmazemConsultas::Apaga(const QString& nome) const {
    return Altera(arquivo_, [&](ConteudoIni& ini) {
        return Apaga(ini, nome) ? Resultado::Ok : Resultado::NaoEncontrada;
    });
}

} // namespace zorv
