/*
 * Writes a recordset's edits back to its table and keeps the cached rows in step. AddNew and Edit
 * open an edit: status 2 means adding and status 3 means editing. Update then takes one of two
 * paths. With column models and a key index, the values sit in table_'s columns and each write
 * builds its own RecordsetEscrita; otherwise they sit in buffer_, originais_ and alterado_,
 * indexed by field, and go through escrita_. Each write records its statement and bound values
 * through Anotando. An edit begun inside a transaction saves the position, which AoDesfazer
 * restores on rollback.
 */
#include "GRecordSet.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
#include <algorithm>

#include "ClausulasSQL.h"
#include "ConexaoAplicacao.h"
#include "DicionarioColunas.h"
#include "ErrosBanco.h"
#include "GBdTrans.h"
#include "GConnection.h"
#include "GDataBase.h"
#include "GRecordSetInterno.h"
#include "GTable.h"
#include "GTables.h"
#include "LeitorLinhas.h"
#include "MotorBanco.h"
#include "Numeros.h"
#include "OrigemCampos.h"
#include "RecordsetFormatador.h"
#include "RecordsetNotificacao.h"
#include "RecordsetOrdem.h"
#include "Textos.h"
#include "VbDate.h"

namespace zorv {

using namespace recordset_interno;

// Both column models and a key index are needed; otherwise every write goes through the field
// buffers.
bool GRecordSet::ModoGerado() const {
    return temModelos_ && !indiceChave_.isEmpty();
}

bool GRecordSet::EmTransacao() const {
    return banco_ && banco_->TransactionCount() > 0;
}

// Keeps the bookmark and the absolute position so that AoDesfazer can return to this row if the
// transaction is rolled back.
void GRecordSet::SalvaPosicao() {
    marcadorSalvo_ = BookMark();
    posicaoSalva_ = AbsolutePosition();
}

void GRecordSet::ExigeGravavel(const char* origem) const {
    if (!Gravavel())
        throw GErro(
            kErroNaoAtualizavel, QLatin1String(origem),
            QStringLiteral(
                "O recordset não permite alterações: a consulta não tem uma tabela do banco de dados."));
}

// Every value starts as Null and nothing is marked changed, so only the fields set afterwards are
// written; status 2 makes Update insert.
void GRecordSet::AddNew() {
    GaranteAberto();
    CompletaBusca();
    ExigeGravavel("GRecordSet.AddNew");
    if (EmTransacao()) SalvaPosicao();
    if (ModoGerado()) {
        for (GColumn* c : table_->Columns()) {
            c->SetValue(Nulo());
            c->SetHasChange(false);
        }
        // No key is kept, since an insert has no row to find.
        chaveEditada_.clear();
    } else {
        const int n = int(dados_->Campos.size());
        buffer_ = QVector<QVariant>(n, Nulo());
        originais_ = buffer_;
        alterado_.fill(false, n);
        // -1 means there is no cached row for Update to patch.
        linhaEditada_ = -1;
    }
    status_ = 2;
}

void GRecordSet::Edit() {
    GaranteAberto();
    CompletaBusca();
    const bool emTransacao = EmTransacao();
    if (emTransacao) SalvaPosicao();
    // If a check below fails, the position saved above is dropped, so a later rollback does not
    // move to it.
    try {
        ExigeGravavel("GRecordSet.Edit");
        if (!LinhaAtual())
            throw GErro(kErroSemLinha, QStringLiteral("GRecordSet.Edit"),
                        QStringLiteral("Não há registro atual para alterar."));
        // The row is not read again: its values as held are what the caller was shown, and a
        // save must find them unchanged in the database (a re-read here would take another
        // workstation's change as the original and overwrite it).
        const LinhaRecordset* l = LinhaAtual();
        originais_ = l->Valores;
        linhaEditada_ = IndiceAtual();
        if (ModoGerado()) {
            for (GColumn* c : table_->Columns()) {
                const int campo = campoDaColuna_.value(c, -1);
                c->SetValue(campo >= 0 ? l->Valores.at(campo) : Nulo());
                c->SetHasChange(false);
            }
            // The key from the row's stored values; UpdateGerado uses it to find the row in the
            // database.
            chaveEditada_ = ChaveGerada(false);
        } else {
            // The same values, shared until the first field is set: the row is unpacked once.
            buffer_ = originais_;
            alterado_.fill(false, buffer_.size());
        }
    } catch (...) {
        if (emTransacao) {
            marcadorSalvo_ = QVariant();
            posicaoSalva_ = QVariant();
        }
        throw;
    }
    status_ = 3;
}

// Builds a column and value pair for each name in colunasChave_, typed by the schema column or as
// text when it is unknown. With dosBuffers the value comes from the column models, as after a
// write; otherwise it comes from the current row. A column or row that is not found leaves a
// default QVariant.
QList<RecordsetEscrita::Valor> GRecordSet::ChaveGerada(bool dosBuffers) const {
    QList<RecordsetEscrita::Valor> r;
    GTable* esquema = TabelaEsquema(tabelaEscrita_);
    const LinhaRecordset* l = LinhaAtual();
    for (const QString& nome : colunasChave_) {
        const GColumn* esq = esquema ? esquema->Columns().Item(nome) : nullptr;
        const qint32 tipo = esq ? esq->ColumnType() : TIPO_TEXTO;
        QVariant v;
        if (dosBuffers) {
            if (const GColumn* c = table_->Columns().Item(nome)) v = c->Value();
        } else if (l) {
            const int campo = dados_->IndiceCampo(nome);
            if (campo >= 0) v = l->Valores.at(campo);
        }
        r << RecordsetEscrita::Valor{nome, RecordsetEscrita::ValorParaColuna(v, tipo, false)};
    }
    return r;
}

// The key of a row vector, through chaveEscrita_'s fields and types; valores must reach every key
// field.
QList<RecordsetEscrita::Valor> GRecordSet::ChaveDosValores(const QVector<QVariant>& valores) const {
    QList<RecordsetEscrita::Valor> r;
    for (const ColunaChave& c : chaveEscrita_)
        r << RecordsetEscrita::Valor{c.coluna,
                                     RecordsetEscrita::ValorParaColuna(valores.at(c.campo), c.tipo, false)};
    return r;
}

// With updateCriteria_ 0 only the key is used; with 1, every column; with any other value, the key
// plus the changed columns. Non-writable, image and key columns are skipped (key columns by name,
// case-insensitively). For example, with key ID, fields ID, NOME and FOTO (an image), NOME changed
// and updateCriteria_ 2, the result is ID plus NOME's value as read. Delete passes no alterados,
// so it uses just the key, or every column when there is no key.
QList<RecordsetEscrita::Valor> GRecordSet::Criterio(QList<RecordsetEscrita::Valor> chave,
                                                    const QVector<QVariant>& originais,
                                                    const QVector<bool>* alterados) const {
    // Besides the key: the values read of the changed columns (or of every column), so a row
    // changed meanwhile by someone else is not found; without a key, every column.
    const bool todas = chave.isEmpty() || (alterados && updateCriteria_ == 1);
    const auto naChave = [&chave](const QString& coluna) {
        return std::any_of(chave.cbegin(), chave.cend(), [&](const RecordsetEscrita::Valor& k) {
            return k.Coluna.compare(coluna, Qt::CaseInsensitive) == 0;
        });
    };
    QList<RecordsetEscrita::Valor> r = chave;
    for (int i = 0; i < int(dados_->Campos.size()) && i < originais.size(); ++i) {
        const CampoRecordset& c = dados_->Campos.at(i);
        if (!campoGravavel_.value(i) || c.Tipo == TIPO_IMAGEM || naChave(c.ColunaBase)) continue;
        const bool entra = todas || (alterados && updateCriteria_ != 0 && alterados->value(i));
        if (!entra) continue;
        r << RecordsetEscrita::Valor{c.ColunaBase,
                                     RecordsetEscrita::ValorParaColuna(originais.at(i), c.Tipo, false)};
    }
    return r;
}

// The last statement is cleared first, so an Update outside an edit leaves no stale text. Fetches
// still running on the same database finish before the write.
void GRecordSet::Update() {
    ultimoComando_.clear();
    ultimosValores_.clear();
    if (!EmEdicao()) return;
    ExigeAberto("GRecordSet.Update");
    CompletaBuscasDoBanco(banco_);
    CompletaBusca();
    if (ModoGerado())
        UpdateGerado();
    else
        UpdateDireto();
}

// Only updatable columns with HasChange are written. With none changed, the edit ends without a
// statement.
void GRecordSet::UpdateGerado() {
    const bool adicionando = status_ == 2;
    QList<RecordsetEscrita::Valor> valores;
    QVector<bool> alterados(dados_->Campos.size(), false);
    for (const GColumn* c : table_->Columns()) {
        if (!c->UpdatableColumn() || !c->HasChange()) continue;
        const int campo = campoDaColuna_.value(c, -1);
        if (campo >= 0) alterados[campo] = true;
        const QString base = campo >= 0 && !dados_->Campos.at(campo).ColunaBase.isEmpty()
                                 ? dados_->Campos.at(campo).ColunaBase
                                 : c->Name();
        valores << RecordsetEscrita::Valor{
            base, RecordsetEscrita::ValorParaColuna(c->Value(), c->ColumnType(), true)};
    }
    if (valores.isEmpty()) {
        status_ = 1;
        return;
    }
    RecordsetEscrita escrita(Banco(), tabelaEscrita_);
    // Anotando records the statement even when the write throws; status_ then stays in the edit.
    // Insere returns the stored row, while Atualiza returns nothing.
    const QVariantMap gravada = Anotando(escrita, ultimoComando_, ultimosValores_, [&] {
        if (adicionando) return escrita.Insere(valores);
        escrita.Atualiza(valores, Criterio(chaveEditada_, originais_, &alterados));
        return QVariantMap();
    });
    status_ = 1;

    // The key as written (a numbered key as the database gave it), then the rows again and
    // back on the row just written.
    QList<RecordsetEscrita::Valor> chave = ChaveGerada(true);
    // A Null key value is taken from the returned row, matched by its short column name. For
    // example, when an ID left Null on insert is numbered 42 by the database, 42 is used to find
    // the row again.
    for (RecordsetEscrita::Valor& k : chave) {
        if (!ValorNulo(k.Dado)) continue;
        for (auto it = gravada.cbegin(); it != gravada.cend(); ++it)
            if (it.key().compare(Banco().GetFieldNameShort(k.Coluna), Qt::CaseInsensitive) == 0)
                k.Dado = it.value();
    }
    chaveEditada_.clear();
    Reexecuta();
    // If an inserted row is not found after reexecution, the last row of the view becomes current.
    if (!PosicionaPorChave(chave) && adicionando && !visao_.empty()) pos_ = qint64(visao_.size()) - 1;
    AtualizaNoMatch();
}

// Scans the view in order and stops at the first row whose key fields all compare equal by field
// type. A key column that is not among the fields makes it return false without moving.
bool GRecordSet::PosicionaPorChave(const QList<RecordsetEscrita::Valor>& chave) {
    CompletaBusca();
    QVector<int> campos;
    for (const RecordsetEscrita::Valor& k : chave)
        campos << dados_->IndiceCampo(k.Coluna);
    if (campos.contains(-1)) return false;
    for (size_t p = 0; p < visao_.size(); ++p) {
        const LinhaRecordset& l = dados_->Linhas[size_t(visao_[p])];
        bool igual = true;
        for (int i = 0; i < campos.size() && igual; ++i)
            igual = ComparaValores(l.Valores.at(campos[i]), chave.at(i).Dado,
                                   dados_->Campos.at(campos[i]).Tipo) == 0;
        if (igual) {
            atualExcluida_ = false;
            pos_ = qint64(p);
            return true;
        }
    }
    return false;
}

// Only fields that are both changed and writable are sent. An edit with none changed just ends,
// but an AddNew still inserts, even with no values.
void GRecordSet::UpdateDireto() {
    ExigeGravavel("GRecordSet.Update");
    const bool adicionando = status_ == 2;
    QList<RecordsetEscrita::Valor> valores;
    for (int i = 0; i < int(dados_->Campos.size()); ++i) {
        if (!alterado_.value(i) || !campoGravavel_.value(i)) continue;
        const CampoRecordset& c = dados_->Campos.at(i);
        valores << RecordsetEscrita::Valor{c.ColunaBase,
                                           RecordsetEscrita::ValorParaColuna(buffer_.at(i), c.Tipo, false)};
    }
    if (valores.isEmpty() && !adicionando) {
        status_ = 1;
        buffer_.clear();
        return;
    }
    const MotorBanco& motor = Banco().MotorDoBanco();
    // The row with the values written as the database keeps them: the write just bound them,
    // as stored, first and in the order of `valores`.
    const auto comoGravados = [&](QVector<QVariant> linha) {
        const QVariantList& ligados = escrita_->UltimosValores();
        int k = 0;
        for (int i = 0; i < int(dados_->Campos.size()); ++i) {
            if (!alterado_.value(i) || !campoGravavel_.value(i)) continue;
            const CampoRecordset& c = dados_->Campos.at(i);
            linha[i] = motor.ValorDoBanco(motor.ValorParaBanco(ligados.at(k++)), c.Tipo);
        }
        return linha;
    };
    if (!adicionando) {
        const int linha = linhaEditada_;
        Anotando(*escrita_, ultimoComando_, ultimosValores_,
                 [&] { escrita_->Atualiza(valores, Criterio(ChaveDosValores(originais_), originais_, &alterado_)); });
        // The edited row index is checked against the rows before the cached row is patched.
        if (linha >= 0 && linha < int(dados_->Linhas.size())) {
            LinhaRecordset& l = dados_->Linhas[size_t(linha)];
            l.Valores = comoGravados(l.Valores);
        }
        status_ = 1;
        buffer_.clear();
        // Inside a transaction the row is not read again.
        if (!EmTransacao()) Resync(1, 2);
        return;
    }
    // Every key column written: the row is found by its key at once, and read again below, so
    // the stored row need not come back from the insert as well (read it only if that fails).
    const bool chaveDada =
        !leitura_ && !chaveEscrita_.isEmpty() &&
        std::all_of(chaveEscrita_.cbegin(), chaveEscrita_.cend(), [&](const ColunaChave& c) {
            return alterado_.value(c.campo) && campoGravavel_.value(c.campo) &&
                   !ValorNulo(buffer_.at(c.campo));
        });
    QVariantMap gravada = Anotando(*escrita_, ultimoComando_, ultimosValores_,
                                   [&] { return escrita_->Insere(valores, !chaveDada); });
    // Fields come from the returned row, matched by case-folded short name. A field the row lacks
    // keeps its buffered value if changed; otherwise it keeps a default QVariant.
    const auto daLinhaGravada = [&] {
        QHash<QString, QVariant> porNome;
        for (auto it = gravada.cbegin(); it != gravada.cend(); ++it)
            porNome.insert(it.key().toCaseFolded(), it.value());
        QVector<QVariant> nova(dados_->Campos.size());
        for (int i = 0; i < int(dados_->Campos.size()); ++i) {
            const CampoRecordset& c = dados_->Campos.at(i);
            const QString chave = Banco().GetFieldNameShort(c.ColunaBase).toCaseFolded();
            if (campoGravavel_.value(i) && porNome.contains(chave))
                nova[i] = motor.ValorDoBanco(porNome.value(chave), c.Tipo);
            else if (alterado_.value(i))
                nova[i] = buffer_.at(i);
        }
        return nova;
    };
    const auto dosValores = [&] {
        QVector<QVariant> nova(dados_->Campos.size());
        for (int i = 0; i < int(dados_->Campos.size()); ++i)
            if (alterado_.value(i)) nova[i] = buffer_.at(i);
        return comoGravados(nova);
    };
    // For example, with the key not given, lida is true even when nothing came back, and Resync
    // reads the row.
    const bool lida = !gravada.isEmpty() || !chaveDada;
    // The new row is appended to the data and to the view, and becomes current.
    const int linha = dados_->Adiciona(lida ? daLinhaGravada() : dosValores());
    visao_.push_back(linha);
    // The view changed, so the cached view positions are dropped.
    posicaoNaVisao_.clear();
    atualExcluida_ = false;
    pos_ = qint64(visao_.size()) - 1;
    AtualizaNoMatch();
    status_ = 1;
    // Lookup and computed fields of the new row come from reading it again.
    if (lida) {
        buffer_.clear();
        Resync(1, 2);
        return;
    }
    // When the re-read by key fails, the row the insert stored is fetched instead. Errors are
    // swallowed, and Resync runs if still nothing was obtained.
    try {
        if (RelePorChave(linha)) {
            buffer_.clear();
            return;
        }
        // Not selected by the statement: the row as stored, as the insert would have given it.
        gravada = escrita_->LinhaInserida();
        if (!gravada.isEmpty()) dados_->Linhas[size_t(linha)].Valores = daLinhaGravada();
    } catch (const GErro&) {
    }
    buffer_.clear();
    if (gravada.isEmpty()) Resync(1, 2);
}

// In generated mode the column values stay as they were; the next AddNew or Edit overwrites them.
void GRecordSet::CancelUpdate() {
    if (!ModoGerado()) {
        buffer_.clear();
        originais_.clear();
        alterado_.clear();
        linhaEditada_ = -1;
    }
    status_ = 1;
}

// Writability is checked only on the buffer path; the generated path deletes by the current row's
// key.
void GRecordSet::Delete() {
    ultimoComando_.clear();
    ultimosValores_.clear();
    GaranteAberto();
    CompletaBuscasDoBanco(banco_);
    CompletaBusca();
    const LinhaRecordset* l = LinhaAtual();
    if (!l)
        throw GErro(kErroSemLinha, QStringLiteral("GRecordSet.Delete"),
                    QStringLiteral("Não há registro atual para excluir."));
    if (ModoGerado()) {
        RecordsetEscrita escrita(Banco(), tabelaEscrita_);
        Anotando(escrita, ultimoComando_, ultimosValores_, [&] { escrita.Exclui(ChaveGerada(false)); });
    } else {
        ExigeGravavel("GRecordSet.Delete");
        alterado_.clear();
        Anotando(*escrita_, ultimoComando_, ultimosValores_,
                 [&] { escrita_->Exclui(Criterio(ChaveDosValores(l->Valores), l->Valores, nullptr)); });
    }
    RemoveLinhaAtual();
}

// The row stays in dados_, only marked and counted as deleted. Its bookmark is kept in
// marcadorExcluido_ while it leaves the view.
void GRecordSet::RemoveLinhaAtual() {
    const int linha = IndiceAtual();
    if (linha < 0) return;
    LinhaRecordset& l = dados_->Linhas[size_t(linha)];
    l.Excluida = true;
    ++dados_->Exclusoes;
    marcadorExcluido_ = l.Marcador;
    visao_.erase(visao_.begin() + pos_);
    posicaoNaVisao_.clear();
    // The deleted row stays current until the next move, which goes to its neighbours.
    atualExcluida_ = true;
}

QString GRecordSet::UltimoComando() const {
    return ultimoComando_;
}
QVariantList GRecordSet::UltimosValores() const {
    return ultimosValores_;
}

// ---- End of a transaction ------------------------------------------------------------------

void GRecordSet::AoIniciar() {
    if (banco_) banco_->vgInTransaction = true;
    emit AfterBeginTrans();
}

// The saved position is cleared only once no transaction level remains open.
void GRecordSet::AoConfirmar() {
    // A savepoint released inside the transaction keeps the position saved for it.
    if (!EmTransacao()) {
        if (banco_) banco_->vgInTransaction = false;
        marcadorSalvo_ = QString();
        posicaoSalva_ = QVariant();
    }
    emit AfterCommitTrans();
}

// Only acts when a saved bookmark differs from the current one. If it cannot be set and
// cursorType_ is 1, the recordset is reopened and moved by one less than the saved absolute
// position. Errors from this recovery are ignored.
void GRecordSet::AoDesfazer() {
    if (dados_ && marcadorSalvo_.isValid() && !marcadorSalvo_.toString().isEmpty() &&
        marcadorSalvo_.toString() != BookMark().toString()) {
        try {
            SetBookMark(marcadorSalvo_);
        } catch (const GErro&) {
            if (cursorType_ == 1) {
                try {
                    CloseRecordset();
                    GaranteAberto();
                    Move(qint32(posicaoSalva_.toInt() - 1));
                } catch (const GErro&) {
                }
            }
        }
    }
    // Inner levels keep the saved position for an outer rollback.
    if (!EmTransacao()) {
        if (banco_) banco_->vgInTransaction = false;
        marcadorSalvo_ = QVariant();
        posicaoSalva_ = QVariant();
    }
    emit AfterRollBackTrans();
}

} // namespace zorv
