#include "DialogoArquivo.h"

#include <QFileInfo>
#include <QFileSystemModel>

#include "ArquivoEmUso.h"
#include "CaixaMensagem.h"
#include "ProvedorIconesPorNome.h"
#include "Recursos.h"

namespace zorv {

namespace {

constexpr int kTextoArquivoEmUso = 26000;

QString Escolhido(DialogoArquivo& dlg) {
    if (dlg.exec() != QDialog::Accepted) return QString();
    return dlg.selectedFiles().value(0);
}

} // namespace

DialogoArquivo::DialogoArquivo(QWidget* dono, const QString& titulo, const QString& inicio,
                               const QString& filtro)
    : QFileDialog(dono, titulo) {
    // The widget dialog, so that its list is ours to make safe, before it lists anything.
    setOption(DontUseNativeDialog);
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
    if (!ArquivoAbertoPeloProcesso(arquivo)) return false;
    CaixaMensagem(CarregaResStringParam(kTextoArquivoEmUso, QStringList{arquivo}), CAIXA_EXCLAMACAO, {},
                  dono);
    return true;
}

void DialogoArquivo::accept() {
    for (const QString& arquivo : selectedFiles())
        if (RecusaEmUso(arquivo, this)) return;
    QFileDialog::accept();
}

QString DialogoArquivo::Abre(QWidget* dono, const QString& titulo, const QString& inicio,
                             const QString& filtro, Options opcoes) {
    DialogoArquivo dlg(dono, titulo, inicio, filtro);
    dlg.setOptions(dlg.options() | opcoes);
    dlg.setAcceptMode(AcceptOpen);
    dlg.setFileMode(ExistingFile);
    return Escolhido(dlg);
}

QString DialogoArquivo::Grava(QWidget* dono, const QString& titulo, const QString& inicio,
                              const QString& filtro, Options opcoes) {
    DialogoArquivo dlg(dono, titulo, inicio, filtro);
    dlg.setOptions(dlg.options() | opcoes);
    dlg.setAcceptMode(AcceptSave);
    dlg.setFileMode(AnyFile);
    return Escolhido(dlg);
}

QString DialogoArquivo::Pasta(QWidget* dono, const QString& titulo, const QString& inicio) {
    DialogoArquivo dlg(dono, titulo, inicio);
    dlg.setOptions(dlg.options() | ShowDirsOnly);
    dlg.setFileMode(Directory);
    return Escolhido(dlg);
}

} // namespace zorv
