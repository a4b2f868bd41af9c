/*
 * Builds the statements that create a database from its schema model, asking MotorBanco for each
 * piece of dialect: quoted names, column types, auto-numbering, and whether relations sit inside
 * CREATE TABLE. RelacoesFisicas first merges trigger groups into single relations.
 * GeraScriptEstrutura then walks the tables in schema order, writing each CREATE TABLE and its
 * secondary indexes. Relations, numbering statements and views go to separate lists of the
 * returned script.
 */
#include "ScriptEstrutura.h"

#include "GDataBase.h"
#include "GErro.h"
#include "MotorBanco.h"
#include "NomesCurtos.h"
#include "Numeros.h"

namespace zorv {

namespace {

// The place of a trigger entry in its group: the number after the name's last ".".
int LugarNoGrupo(const QString& nome) {
    // "x.3" gives 3; a name without "." gives 0 and so counts as a group's first entry.
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    return ponto < 0 ? 0 : int(Val(nome.mid(ponto + 1)));
}

QString NomeDoGrupo(const QString& nome) {
    // "A-B-x.2" gives "A-B"; a name without "-" is kept whole.
    const qsizetype traco = nome.lastIndexOf(QLatin1Char('-'));
    return traco < 0 ? nome : nome.left(traco);
}

QString ListaColunas(const QStringList& nomes, const MotorBanco& d) {
    QStringList q;
    for (const QString& n : nomes)
        q.append(d.Identificador(n));
    return q.join(QStringLiteral(", "));
}

} // namespace

// The "~" keeps equal index names of two tables apart before NomeCurto shortens the result.
QString NomeFisicoIndice(const QString& tabela, const QString& indice) {
    return NomeCurto(tabela + QLatin1Char('~') + indice);
}

QList<RelacaoFisica> RelacoesFisicas(const GDataBase& banco) {
    QList<RelacaoFisica> lista;
    // grupo outlives the loop's passes and is reset only at a ".0" entry, so a group's entries are
    // read in order ".0" through ".3".
    RelacaoFisica grupo;
    for (const GRelation* r : banco.Relations()) {
        RelacaoFisica atual;
        const bool gatilho = r->Trigger();
        const int lugar = gatilho ? LugarNoGrupo(r->Name()) : 0;
        // alvo points at grupo for a trigger entry and at the fresh atual otherwise.
        RelacaoFisica& alvo = gatilho ? grupo : atual;
        if (!gatilho || lugar == 0) {
            alvo = RelacaoFisica{};
            alvo.Nome = gatilho ? NomeDoGrupo(r->Name()) : r->Name();
            alvo.Base = r->BaseTable()->Name();
            alvo.Estrangeira = r->ForeignTable()->Name();
            for (const GRelationColumn* par : r->RelationColumns()) {
                alvo.ColunasBase.append(par->BaseColumn()->Name());
                alvo.ColunasEstrangeiras.append(par->ForeignColumn()->Name());
            }
        }
        // OR-ed, so the group cascades if any of its entries does.
        alvo.Delete = alvo.Delete || r->Delete();
        alvo.Update = alvo.Update || r->Update();
        // Entries ".1" and ".2" only add flags.
        if (!gatilho || lugar == 3) lista.append(alvo);
    }
    return lista;
}

QString ClausulaRelacao(const RelacaoFisica& r, const MotorBanco& d) {
    QString s = QStringLiteral("CONSTRAINT ") + d.Identificador(r.Nome) + QStringLiteral(" FOREIGN KEY (") +
                ListaColunas(r.ColunasEstrangeiras, d) + QStringLiteral(") REFERENCES ") +
                d.Identificador(r.Base) + QStringLiteral(" (") + ListaColunas(r.ColunasBase, d) +
                QLatin1Char(')');
    if (r.Update) s += QStringLiteral(" ON UPDATE CASCADE");
    if (r.Delete) s += QStringLiteral(" ON DELETE CASCADE");
    return s;
}

ScriptEstrutura GeraScriptEstrutura(const GDataBase& banco, const MotorBanco& d) {
    ScriptEstrutura script;
    script.Preparacao = d.PreparacaoEstrutura();
    const QList<RelacaoFisica> relacoes = RelacoesFisicas(banco);

    for (const GTable* t : banco.Tables()) {
        const GIndex* primario = t->Indexes().Primario();
        const GColumn* autoChave = nullptr;
        // Only a one-column primary key whose column is internally numbered can sit on that
        // column; Item(1) is the first.
        if (d.ChaveNaColunaAutoNumerada() && primario && primario->Columns().Count() == 1) {
            const GColumn* c = t->Columns().Item(primario->Columns().Item(1)->Name());
            if (c && c->SeqInterno()) autoChave = c;
        }
        QStringList definicoes;
        for (const GColumn* c : t->Columns()) {
            // Only the key column gets true; every other numbered column also gets a statement in
            // Numeracao.
            const QString tipo =
                c->SeqInterno() ? d.ColunaAutoNumerada(*c, c == autoChave) : d.DefinicaoColuna(*c);
            if (c->SeqInterno() && c != autoChave)
                script.Numeracao.append(d.NumeracaoAutomatica(t->Name(), c->Name()));
            // An empty type from the engine stops the whole script with GErro 3259.
            if (tipo.isEmpty())
                throw GErro(3259, QStringLiteral("GDataBase-CreateMDBDataBase"),
                            QStringLiteral("Tipo de dado inválido (%1) na coluna %2 da tabela %3.")
                                .arg(c->ColumnType())
                                .arg(c->Name(), t->Name()));
            QString def = d.Identificador(c->Name()) + QLatin1Char(' ') + tipo;
            // Key columns get NOT NULL; the auto key's definition comes whole from the engine.
            if (primario && c != autoChave && primario->Columns().Item(c->Name()))
                def += QStringLiteral(" NOT NULL");
            definicoes.append(def);
        }
        // Otherwise the key is a named constraint under its physical index name.
        if (primario && !autoChave) {
            QStringList chave;
            for (const GColumn* c : primario->Columns())
                chave.append(c->Name());
            definicoes.append(QStringLiteral("CONSTRAINT ") +
                              d.Identificador(NomeFisicoIndice(t->Name(), primario->Name())) +
                              QStringLiteral(" PRIMARY KEY (") + ListaColunas(chave, d) + QLatin1Char(')'));
        }
        // A relation goes into the table that references; Base is the referenced one.
        if (d.RelacoesNaTabela()) {
            for (const RelacaoFisica& r : relacoes)
                if (GColecao<GTable>::Chave(r.Estrangeira) == GColecao<GTable>::Chave(t->Name()))
                    definicoes.append(ClausulaRelacao(r, d));
        }
        script.Tabelas.append(QStringLiteral("CREATE TABLE ") + d.Identificador(t->Name()) +
                              QStringLiteral(" (\r\n  ") + definicoes.join(QStringLiteral(",\r\n  ")) +
                              QStringLiteral("\r\n)"));

        for (const GIndex* i : t->Indexes()) {
            // The primary key already sits in CREATE TABLE.
            if (i == primario) continue;
            // An index without columns gives GErro 3264.
            if (i->Columns().Count() == 0)
                throw GErro(
                    3264, QStringLiteral("GDataBase-CreateMDBDataBase"),
                    QStringLiteral("O índice %1 da tabela %2 não tem colunas.").arg(i->Name(), t->Name()));
            QStringList colunas;
            for (const GColumn* c : i->Columns())
                colunas.append(d.Identificador(c->Name()) +
                               (c->Descending() ? QStringLiteral(" DESC") : QString()));
            script.Indices.append(QStringLiteral("CREATE ") +
                                  (i->IndexType() == INDICE_UNICO ? QStringLiteral("UNIQUE ") : QString()) +
                                  QStringLiteral("INDEX ") +
                                  d.Identificador(NomeFisicoIndice(t->Name(), i->Name())) +
                                  QStringLiteral(" ON ") + d.Identificador(t->Name()) + QStringLiteral(" (") +
                                  colunas.join(QStringLiteral(", ")) + QLatin1Char(')'));
        }
    }
    // Here every relation is added by ALTER TABLE, after all tables are in the list.
    if (!d.RelacoesNaTabela()) {
        for (const RelacaoFisica& r : relacoes)
            script.Relacoes.append(QStringLiteral("ALTER TABLE ") + d.Identificador(r.Estrangeira) +
                                   QStringLiteral(" ADD ") + ClausulaRelacao(r, d));
    }
    // Each saved query becomes a view, its text rewritten by TrataSQL into the engine's dialect.
    for (const GQuery* q : banco.Querys())
        script.Consultas.append({q->Name(), QStringLiteral("CREATE VIEW ") + d.Identificador(q->Name()) +
                                                QStringLiteral(" AS ") + banco.TrataSQL(q->Query())});
    return script;
}

} // namespace zorv
