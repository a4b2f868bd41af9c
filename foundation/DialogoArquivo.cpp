#include "DialogoArquivo.h"

#include <QFileInfo>
#include <QFileSystemModel>

#include "ArquivoEmUso.h"
#include "CaixaMensagem.h"
#include "DevolveTeclado.h"
#include "ProvedorIconesPorNome.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr int kTextoArquivoEmUso = 26000;

// The dialog run to its end: the first file or folder chosen, empty when cancelled.
QString EscolhidoNoDialogo(QWidget* dono, const QString& titulo, const QString& inicio, const QString& filtro,
                  QFileDialog::Options opcoes, QFileDialog::AcceptMode modo, QFileDialog::FileMode arquivos) {
    DialogoArquivo dlg(dono, titulo, inicio, filtro);
    dlg.setOptions(dlg.options() | opcoes);
    dlg.setAcceptMode(modo);
    dlg.setFileMode(arquivos);
    if (dlg.exec() != QDialog::Accepted) return QString();
    return dlg.selectedFiles().value(0);
}

} // namespace

DialogoArquivo::DialogoArquivo(QWidget* dono, const QString& titulo, const QString& inicio,
                               const QString& filtro)
    : QFileDialog(dono, titulo) {
    // The widget dialog, so that its list is ours to make safe, before it lists anything.
    setOption(DontUseNativeDialog);
    DevolveTecladoAposDialogos();
    ProvedorIconesPorNome::Protege(findChild<QFileSystemModel*>());
    if (!filtro.isEmpty()) setNameFilter(filtro);
    if (inicio.isEmpty()) return;
    const QFileInfo info(inicio);
    if (info.isDir()) {
        setDirectory(inicio);
    } else {
        setDirectory(info.absolutePath());
        selectFile(info.fileName());
    }
}

bool DialogoArquivo::RecusaEmUso(const QString& arquivo, QWidget* dono) {
    if (!ArquivoTravadoPeloProcesso(arquivo)) return false;
    CaixaMensagem(CarregaResStringParam(kTextoArquivoEmUso, QStringList{arquivo}), CAIXA_EXCLAMACAO, {},
                  dono);
    return true;
}

void DialogoArquivo::accept() {
    const QStringList arquivos = selectedFiles();
    for (const QString& arquivo : arquivos)
        if (RecusaEmUso(arquivo, this)) return;
    const QFileInfo info(arquivos.value(0));
    if (acceptMode() != AcceptSave || testOption(DontConfirmOverwrite) || !info.exists() || info.isDir()) {
        QFileDialog::accept();
        return;
    }
    // Qt's own question is a bare box, narrower than its title ("Imprimir em arquivo PDF") and
    // cutting a long name: asked in the program's box, the same words, No the default.
    const QString pergunta =
        QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
    if (CaixaMensagemDoDialogo(pergunta, CAIXA_SIM_NAO | CAIXA_EXCLAMACAO | CAIXA_SEGUNDO_PADRAO, windowTitle(),
                               this) != RESPOSTA_SIM)
        return;
    setOption(DontConfirmOverwrite, true);
    QFileDialog::accept();
    setOption(DontConfirmOverwrite, false);
}

QString DialogoArquivo::Abre(QWidget* dono, const QString& titulo, const QString& inicio,
                             const QString& filtro, Options opcoes) {
    return EscolhidoNoDialogo(dono, titulo, inicio, filtro, opcoes, AcceptOpen, ExistingFile);
}

QString DialogoArquivo::Grava(QWidget* dono, const QString& titulo, const QString& inicio,
                              const QString& filtro, Options opcoes) {
    return EscolhidoNoDialogo(dono, titulo, inicio, filtro, opcoes, AcceptSave, AnyFile);
}

QString DialogoArquivo::Pasta(QWidget* dono, const QString& titulo, const QString& inicio) {
    return EscolhidoNoDialogo(dono, titulo, inicio, QString(), ShowDirsOnly, AcceptOpen, Directory);
}

} // namespace zorv
