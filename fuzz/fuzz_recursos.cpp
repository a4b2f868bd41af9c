// The resource reader over arbitrary file contents: slot counts, positions and lengths that
// point anywhere must end in an empty answer, never a crash, a hang or a huge allocation.
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "Contexto.h"
#include "RecursosFigura.h"

namespace {

QTemporaryDir* g_dir = nullptr;

void Silencio(const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    g_dir = new QTemporaryDir;
    zorv::ctx().ArquivoRecursos = g_dir->filePath(QStringLiteral("ZORV.RES"));
    zorv::DefineAvisoRecursos(&Silencio);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        QFile f(zorv::ctx().ArquivoRecursos);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    if (!zorv::AbreArquivoRecursos()) return 0;
    // Ids from the input itself reach the slots the input describes.
    int ids[] = {0, 1, 73, 1040, 1160, -1, 2147483647, 0};
    if (size >= 12)
        ids[7] = static_cast<int>(data[8] | data[9] << 8 | data[10] << 16 | uint32_t(data[11]) << 24);
    const auto figura = [](int id) {
        return static_cast<int>(static_cast<uint32_t>(id) - zorv::kBaseIdImagem);
    };
    for (int id : ids) {
        (void)zorv::CarregaResString(id);
        (void)zorv::CarregaResStringParam(id, QVariantList{1, QStringLiteral("x")});
        (void)zorv::CarregaResDados(figura(id));
    }
    (void)zorv::CarregaResImagem(figura(ids[7]));
    (void)zorv::CarregaResPicture(1);
    zorv::FechaArquivoRecursos();
    return 0;
}
