#pragma once
#include <QString>
#include <QStringList>

namespace zorv {

struct EstadoRadeva;

// What the run asks of the user, and where it lets the window breathe. The start window
// answers through its dialogs and message boxes; tests and the process driver answer from
// a table.
class DecisoesRadevacao {
public:
    virtual ~DecisoesRadevacao() = default;
    // A new table the old database lacks: leave the chosen old table in vgTabelaOrigem
    // (empty: the new table stays empty), or set vgEstado to ESTADO_CANCELADO.
    virtual void EscolheTabela(EstadoRadeva& estado, const QString& mensagem, const QStringList& tabelas) = 0;
    // A table whose fields differ: edit vgCamposOrigem; empty vgTabelaOrigem to leave the
    // table empty; or set vgEstado to ESTADO_CANCELADO.
    virtual void RelacionaCampos(EstadoRadeva& estado, const QString& mensagem) = 0;
    // A message box (CaixaMensagem's styles and answers).
    virtual int Mensagem(const QString& texto, int estilo, const QString& titulo) = 0;
    // A wait point: pending events run (the start window's Cancela among them).
    virtual void Cede() {}
    // The share of tables visited, for the percentage.
    virtual void Progresso(int porcento) { (void)porcento; }
    // Opens the copy-error log in the viewer.
    virtual void MostraLog(const QString& caminho) { (void)caminho; }
    // The mouse pointer: busy or normal.
    virtual void Ocupado(bool sim) { (void)sim; }
};

} // namespace zorv
