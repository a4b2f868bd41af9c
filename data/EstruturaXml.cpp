// Reading the structure file into the schema model of a database.
#include <QDomDocument>
#include <QFile>
#include <cmath>

#include "Contexto.h"
#include "DialetoSQL.h"
#include "DicionarioColunas.h"
#include "GDataBase.h"
#include "GErro.h"
#include "Numeros.h"

namespace zorv {

namespace {

const QString kOrigemEstruturaXml = QStringLiteral("GDataBase.LoadSchemaXml");

// An absent attribute reads as an empty text.
QString Atributo(const QDomElement& e, const char* nome) {
    return e.attribute(QLatin1String(nome));
}

// Any value that Val reads as non-zero sets the flag, so "1" and "-1" both count as true.
bool Flag(const QDomElement& e, const char* nome) {
    return Val(Atributo(e, nome)) != 0;
}

double Numero(const QDomElement& e, const char* nome) {
    return Val(Atributo(e, nome));
}

// A number rounded to the nearest integer, halves to even; out of range fails with error 6.
qint64 Inteiro(const QDomElement& e, const char* nome, qint64 minimo, qint64 maximo) {
    // Example: "2.5" gives 2 and "3.5" gives 4; "40000" read through Inteiro16 raises error 6. The
    // negated test also rejects a NaN.
    const double r = std::nearbyint(Val(Atributo(e, nome)));
    if (!(r >= double(minimo) && r <= double(maximo)))
        throw GErro(6, kOrigemEstruturaXml,
                    QStringLiteral("Overflow no atributo %1 de %2 \"%3\".")
                        .arg(QLatin1String(nome), e.tagName(), Atributo(e, "NOME")));
    return qint64(r);
}
qint16 Inteiro16(const QDomElement& e, const char* nome) {
    return qint16(Inteiro(e, nome, -32768, 32767));
}
qint32 Inteiro32(const QDomElement& e, const char* nome) {
    return qint32(Inteiro(e, nome, -2147483648LL, 2147483647LL));
}

// Visits only the direct children with that tag, in document order; deeper elements of the same
// tag are not reached.
template <class F> void ParaCada(const QDomElement& pai, const char* tag, F f) {
    for (QDomElement e = pai.firstChildElement(QLatin1String(tag)); !e.isNull();
         e = e.nextSiblingElement(QLatin1String(tag)))
        f(e);
}

[[noreturn]] void NaoDefinido(const QString& oque) {
    throw GErro(91, kOrigemEstruturaXml, QStringLiteral("Objeto não definido: ") + oque);
}

// Each relation gets table objects of its own with the name, title and flags of the loaded table
// but none of its columns; an unknown name raises 91.
std::unique_ptr<GTable> CopiaTabela(GObjeto* banco, const GTables& tabelas, const QString& nome) {
    const GTable* t = tabelas.Item(nome);
    if (!t) NaoDefinido(QStringLiteral("tabela ") + nome);
    return std::make_unique<GTable>(banco, nome, t->Title(), t->Hidden(), t->System(), 0);
}

std::unique_ptr<GColumn> CopiaColuna(GObjeto* relacao, const GTable* tabela, const QString& nome) {
    // A null table reports the column as undefined, with an empty table name in the message.
    const GColumn* c = tabela ? tabela->Columns().Item(nome) : nullptr;
    if (!c)
        NaoDefinido(QStringLiteral("coluna ") + nome + QStringLiteral(" da tabela ") +
                    (tabela ? tabela->Name() : QString()));
    DadosColuna d = c->Dados();
    // Whatever the table's column holds, the copy shows its name as its title, is updatable and
    // has no NameFilter.
    d.Title = d.Name;
    d.UpdatableColumn = true;
    d.NameFilter.clear();
    return std::make_unique<GColumn>(relacao, d, 0);
}

// All TABELA elements are loaded before any CONSULTA or INTEGRIDADE, so a relation may name tables
// declared anywhere inside the same BANCO. Within a table every CAMPO is added before any INDICE
// is read, so an index column must be a column of that same table.
void CarregaBanco(GDataBase& banco, const QDomElement& elemento, GTables& tabelas, GQuerys& consultas,
                  GRelations& relacoes) {
    ParaCada(elemento, "TABELA", [&](const QDomElement& et) {
        GTable* t = tabelas.Add(Atributo(et, "NOME"), Atributo(et, "TITULO"), Flag(et, "INVISIVEL"),
                                Flag(et, "SISTEMA"));
        ParaCada(et, "CAMPO", [&](const QDomElement& ec) {
            DadosColuna d;
            d.Name = Atributo(ec, "NOME");
            d.Title = Atributo(ec, "TITULO");
            d.Tipo = Atributo(ec, "TIPO");
            d.Mask = Atributo(ec, "MASCARA");
            d.Size = Numero(ec, "TAMANHO");
            d.QDecimal = Inteiro16(ec, "DECIMAL");
            d.Hidden = Flag(ec, "INVISIVEL");
            d.Nullable = Flag(ec, "NULO");
            d.System = Flag(ec, "SISTEMA");
            d.SeqInterno = Flag(ec, "SEQINTERNO");
            d.Sequencia = Inteiro32(ec, "SEQUENCIA");
            d.Default = Atributo(ec, "DEFAULT");
            // Every column also goes into the program-wide dictionary, under its name, only if no
            // table loaded earlier gave that name; these entries stay even if a later step of the
            // load throws.
            const GColumn* c = t->Columns().Add(d);
            GColumns& dicionario = DicionarioColunas();
            if (!dicionario.Item(c->Name())) {
                DadosColuna copia = c->Dados();
                copia.NameFilter.clear();
                dicionario.Add(copia);
            }
        });
        ParaCada(et, "INDICE", [&](const QDomElement& ei) {
            GIndex* i = t->Indexes().Add(Atributo(ei, "NOME"), Atributo(ei, "TITULO"), Inteiro32(ei, "TIPO"),
                                         Flag(ei, "INVISIVEL"), Flag(ei, "SISTEMA"),
                                         Inteiro16(ei, "CLUSTERIZADO"), Inteiro16(ei, "FILLFACTOR"));
            ParaCada(ei, "CAMPO", [&](const QDomElement& ec) {
                const QString nome = Atributo(ec, "NOME");
                const GColumn* c = t->Columns().Item(nome);
                if (!c)
                    NaoDefinido(QStringLiteral("coluna ") + nome + QStringLiteral(" do índice ") + i->Name());
                DadosColuna d = c->Dados();
                d.Name = nome;
                d.Descending = Flag(ec, "DESC");
                d.UpdatableColumn = true;
                d.NameFilter.clear();
                i->Columns().Add(d);
            });
        });
    });
    ParaCada(elemento, "CONSULTA", [&](const QDomElement& eq) {
        // The query's SQL is the element's whole text content.
        consultas.Add(Atributo(eq, "NOME"), Atributo(eq, "TITULO"), eq.text());
    });
    ParaCada(elemento, "INTEGRIDADE", [&](const QDomElement& er) {
        const QString nomeBase = Atributo(er, "BASE");
        const QString nomeEstrangeira = Atributo(er, "ESTRANGEIRA");
        GRelation::Flags f;
        f.Update = Flag(er, "ATUALIZA");
        f.Delete = Flag(er, "EXCLUI");
        f.Trigger = Flag(er, "TRIGGER");
        f.Hidden = Flag(er, "INVISIVEL");
        f.Tipo = Inteiro16(er, "TIPO");
        f.msg = Atributo(er, "MSG");
        f.System = Flag(er, "SISTEMA");
        // Both tables are looked up before the relation is added; which missing table is reported
        // first when both are missing depends on the order the compiler evaluates the arguments
        // in.
        GRelation* r = relacoes.Add(Atributo(er, "NOME"), CopiaTabela(&banco, tabelas, nomeBase),
                                    CopiaTabela(&banco, tabelas, nomeEstrangeira), f);
        ParaCada(er, "CAMPO", [&](const QDomElement& ec) {
            r->RelationColumns().Add(
                Atributo(ec, "NOME"), CopiaColuna(r, tabelas.Item(nomeBase), Atributo(ec, "BASE")),
                CopiaColuna(r, tabelas.Item(nomeEstrangeira), Atributo(ec, "ESTRANGEIRO")),
                Flag(ec, "INVISIVEL"), Flag(ec, "SISTEMA"));
        });
    });
}

} // namespace

// Builds new tables, queries and relations aside and moves them into the database only after the
// whole file has been read and checked, so any error thrown on the way leaves the schema already
// in place untouched.
void GDataBase::LoadSchemaXml() {
    auto tabelas = std::make_unique<GTables>();
    auto consultas = std::make_unique<GQuerys>();
    auto relacoes = std::make_unique<GRelations>();
    tabelas->SetParent(this);
    consultas->SetParent(this);
    relacoes->SetParent(this);

    // A missing or broken structure file stops here: a database opened or created without
    // its schema would look empty to every form.
    const QString arquivo = ctx().ArquivoEstrutura;
    QFile f(arquivo);
    if (arquivo.isEmpty() || !f.open(QIODevice::ReadOnly))
        throw GErro(53, kOrigemEstruturaXml,
                    QStringLiteral("Arquivo de estrutura não encontrado: ") + arquivo);
    QDomDocument doc;
    QString mensagem;
    int linha = 0, coluna = 0;
    // Error 321 carries the parser's message and the line and column where reading stopped.
    if (!doc.setContent(&f, &mensagem, &linha, &coluna))
        throw GErro(321, kOrigemEstruturaXml,
                    QStringLiteral("Arquivo de estrutura inválido: %1 (linha %2, coluna %3): %4")
                        .arg(arquivo)
                        .arg(linha)
                        .arg(coluna)
                        .arg(mensagem));
    const QDomElement raiz = doc.documentElement();
    if (raiz.tagName() != QLatin1String("PROJETO"))
        throw GErro(91, kOrigemEstruturaXml,
                    QStringLiteral("O arquivo de estrutura não começa por PROJETO: ") + arquivo);
    bool achou = false;
    ParaCada(raiz, "BANCO", [&](const QDomElement& eb) {
        // BANCO names are compared ignoring case; several elements with the database's name all
        // load into the same collections.
        if (Atributo(eb, "NOME").toUpper() != name_.toUpper()) return;
        achou = true;
        CarregaBanco(*this, eb, *tabelas, *consultas, *relacoes);
    });
    // A file with no BANCO of this name, or one whose BANCO elements hold no TABELA, is refused
    // like a broken file.
    if (!achou || tabelas->Count() == 0)
        throw GErro(321, kOrigemEstruturaXml,
                    QStringLiteral("O arquivo de estrutura %1 não descreve as tabelas do banco \"%2\".")
                        .arg(arquivo, name_));
    reescrita_.reset();
    // Sent only when a schema is already loaded, with the new tables while tables_ still points to
    // the old ones.
    if (tables_) emit AntesDeTrocarEsquema(tabelas.get());
    tables_ = std::move(tabelas);
    querys_ = std::move(consultas);
    relations_ = std::move(relacoes);
}

} // namespace zorv
