#include "RecursosFigura.h"

#include <QApplication>
#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QMessageBox>

namespace zorv {
namespace {

struct Figuras {
    QString arquivo; // the resource file the cached pictures came from
    QHash<int, QPixmap> porNumero;
    bool limpezaRegistrada = false;
};

Figuras& figuras() {
    static Figuras f;
    return f;
}

// Pixmaps must not outlive the application object that owns the graphics system.
void EsvaziaFiguras() {
    figuras().porNumero.clear();
}

QSize TamanhoPedido(int tamanho, int x, int y) {
    switch (tamanho) {
    case 0:
    case 2:
        return {16, 16};
    case 1:
    case 3:
        return {32, 32};
    case 4:
        return {x, y};
    default:
        return {};
    }
}

QImage LeImagem(const QByteArray& dados, const QSize& pedido) {
    QBuffer buffer;
    buffer.setData(dados);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    if (!pedido.isValid() || leitor.imageCount() <= 1) return leitor.read();
    // Several images in one file (icons, cursors): the one nearest the size asked for.
    int melhor = 0;
    qint64 menorDiferenca = -1;
    for (int i = 0; i < leitor.imageCount(); ++i) {
        if (!leitor.jumpToImage(i)) break;
        const QSize t = leitor.size();
        const qint64 diferenca = qAbs(static_cast<qint64>(t.width()) - pedido.width()) +
                                 qAbs(static_cast<qint64>(t.height()) - pedido.height());
        if (menorDiferenca < 0 || diferenca < menorDiferenca) {
            menorDiferenca = diferenca;
            melhor = i;
        }
    }
    leitor.jumpToImage(melhor);
    return leitor.read();
}

// Linked with the pictures, so every program with widgets shows the reader's errors in a box.
[[maybe_unused]] const AvisoRecursos kAvisoAnterior = DefineAvisoRecursos(&AvisoRecursosEmCaixa);

} // namespace

void AvisoRecursosEmCaixa(const QString& mensagem) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QMessageBox caixa(QMessageBox::Critical, QStringLiteral("Erro"), mensagem, QMessageBox::Ok);
        caixa.exec();
    } else {
        qWarning("%s", qUtf8Printable(mensagem));
    }
}

QPixmap CarregaResPicture(int p, int tamanho, int /*cores*/, int x, int y) {
    Figuras& f = figuras();
    // Pictures cached from another file must not stand for this one's.
    if (f.arquivo != ArquivoRecursosAberto()) {
        f.porNumero.clear();
        f.arquivo = ArquivoRecursosAberto();
    }
    const auto it = f.porNumero.constFind(p);
    if (it != f.porNumero.constEnd()) return *it;
    const QByteArray dados = CarregaResDados(p);
    if (dados.isEmpty()) return {};
    const QImage imagem = LeImagem(dados, TamanhoPedido(tamanho, x, y));
    if (imagem.isNull()) return {};
    QPixmap figura = QPixmap::fromImage(imagem);
    if (figura.isNull()) return {};
    if (!f.limpezaRegistrada) {
        qAddPostRoutine(&EsvaziaFiguras);
        f.limpezaRegistrada = true;
    }
    f.porNumero.insert(p, figura);
    return figura;
}

} // namespace zorv
