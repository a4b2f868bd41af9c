#include "ArvoreRelatorios.h"

#include <QFileInfo>
#include <QSqlQuery>
#include <algorithm>

#include "GDataBase.h"
#include "MotorSQLite.h"
#include "StringConexao.h"
#include "TipoBanco.h"

namespace zorv {

namespace {

QString IdDe(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

QSqlQuery LeTabela(QSqlDatabase& banco, const QString& sql, const QVariantList& valores = {}) {
    static const MotorSQLite motor;
    return motor.ExecutaLeitura(banco, sql, valores, {});
}

// The only tables a statement on the generator's database may read.
const QSet<QString> kTabelasGerador = {QStringLiteral("pastas"), QStringLiteral("relatorios"),
                                       QStringLiteral("relatoriosacessos")};

// Which folders' chains of parents end at the top without passing a folder twice, for every
// folder in one pass: each walk stops at the first folder already settled, so a chain as long
// as the table is walked once, not once per folder in it.
QSet<QString> ChegamAoTopo(const QHash<QString, QString>& pais, const QStringList& ids) {
    enum Estado { NoCaminho, Chega, NaoChega };
    QHash<QString, Estado> estado;
    QStringList caminho;
    for (const QString& inicio : ids) {
        caminho.clear();
        QString id = inicio;
        Estado fim;
        for (;;) {
            const auto e = estado.constFind(id);
            if (e != estado.constEnd()) {
                fim = *e == NoCaminho ? NaoChega : *e; // met again on this walk: a loop
                break;
            }
            estado.insert(id, NoCaminho);
            caminho << id;
            const auto pai = pais.constFind(id);
            if (pai == pais.constEnd()) {
                fim = Chega;
                break;
            }
            id = *pai;
        }
        for (const QString& c : std::as_const(caminho))
            estado[c] = fim;
    }
    QSet<QString> chegam;
    for (auto e = estado.constBegin(); e != estado.constEnd(); ++e)
        if (*e == Chega) chegam.insert(e.key());
    return chegam;
}

// Sorted by name without regard to case, each name looked up once.
template <typename T> void OrdenaPorNome(QList<T>& itens, const std::function<QString(const T&)>& nome) {
    QList<std::pair<QString, T>> chaves;
    chaves.reserve(itens.size());
    for (const T& item : std::as_const(itens))
        chaves.append({nome(item), item});
    std::stable_sort(chaves.begin(), chaves.end(), [](const auto& a, const auto& b) {
        return a.first.compare(b.first, Qt::CaseInsensitive) < 0;
    });
    for (qsizetype i = 0; i < itens.size(); ++i)
        itens[i] = std::move(chaves[i].second);
}

} // namespace

BancoRelatorios::BancoRelatorios(const QString& caminho) {
    GDataBase gerador(QStringLiteral("RELATORIOS"));
    gerador.SetDataBaseType(BANCO_SQLITE);
    gerador.SetDataBaseDir(QFileInfo(caminho).absolutePath());
    gerador.SetDataBaseName(QFileInfo(caminho).fileName());
    gerador.SetStringConnection(ModeloConexaoSQLite());
    banco_ = gerador.MotorDoBanco().AbreLeitura(gerador, nome_.Nome(), [](const QString& tabela) {
        return kTabelasGerador.contains(tabela.toLower());
    });
}

ArvoreRelatorios LeArvoreRelatorios(QSqlDatabase& banco, const QString& grupo, const QString& permitidos) {
    ArvoreRelatorios arvore;

    QSet<QString> liberados;
    QSqlQuery q = LeTabela(
        banco, QStringLiteral("SELECT ItemID FROM RelatoriosAcessos WHERE upper(Grupo) = upper(?)"), {grupo});
    while (q.next())
        liberados.insert(IdDe(q.value(0)));
    const QStringList lista = permitidos.split(u'|', Qt::SkipEmptyParts);
    if (!lista.isEmpty()) {
        QSet<QString> naLista;
        for (const QString& id : lista)
            naLista.insert(id.trimmed());
        liberados.intersect(naLista);
    }
    liberados.remove(QString());

    // Every folder's parent first: which ones reach the top is known only once all are read.
    QHash<QString, QString> pais;
    QHash<QString, QString> nomes;
    QStringList ordem;
    q = LeTabela(banco, QStringLiteral("SELECT FolderID, FolderName, parentId FROM Pastas"));
    while (q.next()) {
        const QString id = IdDe(q.value(0));
        if (id.isEmpty() || nomes.contains(id)) continue;
        nomes.insert(id, q.value(1).toString());
        pais.insert(id, IdDe(q.value(2)));
        ordem << id;
    }
    // The top is a parent that names no folder: drop those links so the walk ends there.
    for (auto it = pais.begin(); it != pais.end();)
        it = nomes.contains(it.value()) ? std::next(it) : pais.erase(it);
    const QSet<QString> chegam = ChegamAoTopo(pais, ordem);
    for (const QString& id : ordem)
        if (chegam.contains(id)) arvore.pastas.insert(id, {nomes.value(id), {}, {}});
    for (const QString& id : ordem) {
        if (!arvore.pastas.contains(id)) continue;
        if (pais.contains(id))
            arvore.pastas[pais.value(id)].filhas << id;
        else
            arvore.raizes << id;
    }

    q = LeTabela(banco, QStringLiteral("SELECT FolderID, ItemID, ItemName FROM relatorios"));
    while (q.next()) {
        const QString pasta = IdDe(q.value(0)), id = IdDe(q.value(1));
        if (!liberados.contains(id) || !arvore.pastas.contains(pasta)) continue;
        arvore.pastas[pasta].relatorios << ArvoreRelatorios::Relatorio{id, q.value(2).toString()};
        // Up to the first folder already marked: each folder is marked once.
        for (QString p = pasta; !p.isEmpty() && !arvore.comRelatorio.contains(p); p = pais.value(p))
            arvore.comRelatorio.insert(p);
    }

    const std::function<QString(const QString&)> nomeDaPasta = [&arvore](const QString& id) {
        const auto pasta = arvore.pastas.constFind(id);
        return pasta == arvore.pastas.cend() ? QString() : pasta->nome;
    };
    OrdenaPorNome(arvore.raizes, nomeDaPasta);
    for (ArvoreRelatorios::Pasta& p : arvore.pastas) {
        OrdenaPorNome(p.filhas, nomeDaPasta);
        OrdenaPorNome<ArvoreRelatorios::Relatorio>(
            p.relatorios, [](const ArvoreRelatorios::Relatorio& r) { return r.nome; });
    }
    return arvore;
}

} // namespace zorv
