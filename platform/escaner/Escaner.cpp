/*
 * Scans one page through SANE. A process-wide `SessaoSane` keeps the library open and caches the
 * device list, the chosen source and the session's default options. `Adquire` opens the source and
 * asks for colour. It applies the defaults and then the object's own options, and reads frames
 * until the image is complete. `MontaImagem` turns the frames into an RGB32 `QImage`, and
 * `AdquireBitmap` encodes that as BMP. `Aberto` cancels and closes the device on every return
 * path.
 */
#include "Escaner.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QtEndian>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace zorv {
namespace {

// The library stays initialised for the run: device lists and handles live inside it.
struct SessaoSane {
    bool iniciada = false;
    // Separates a list never read from one read and found empty.
    bool listada = false;
    QList<DispositivoEscaner> dispositivos;
    QString fonte;
    // Applied before each object's own options, so a later value for the same name overrides them.
    QList<QPair<QString, QVariant>> opcoesPadrao;

    // After a failed init, `iniciada` stays false and the next call tries again.
    bool Inicia() {
        if (!iniciada) {
            SANE_Int versao = 0;
            iniciada = sane_init(&versao, nullptr) == SANE_STATUS_GOOD;
            // Backends are loaded as devices are listed, and some register static destructors
            // that sane_exit still needs: closing from a static destructor crashes. Close when
            // the application object goes, before any exit handler runs.
            if (iniciada) {
                if (QCoreApplication::instance())
                    qAddPostRoutine(&Encerra);
                else
                    std::atexit(&Encerra);
            }
        }
        return iniciada;
    }
    static void Encerra();
};

SessaoSane& Sessao() {
    static SessaoSane s;
    return s;
}

// Clears the flag so that a later Inicia would initialise again.
void SessaoSane::Encerra() {
    SessaoSane& s = Sessao();
    if (s.iniciada) {
        s.iniciada = false;
        sane_exit();
    }
}

// A null SANE string becomes an empty QString.
QString Texto(SANE_String_Const s) {
    return s ? QString::fromUtf8(s) : QString();
}

QString Falha(const char* onde, SANE_Status st) {
    return QString::fromLatin1(onde) + QStringLiteral(": ") + QString::fromUtf8(sane_strstatus(st));
}

// Closes the device, ending any scan in progress, whatever way the scan ends.
struct Aberto {
    SANE_Handle h = nullptr;
    ~Aberto() {
        if (h) {
            sane_cancel(h);
            sane_close(h);
        }
    }
};

// By the SANE rules, option 0 holds the option count, so the search starts at 1. Returns -1 when
// the count cannot be read or no option has the name; *desc is written only when a match is found.
int AchaOpcao(SANE_Handle h, const QString& nome, const SANE_Option_Descriptor** desc) {
    SANE_Int n = 0;
    if (sane_control_option(h, 0, SANE_ACTION_GET_VALUE, &n, nullptr) != SANE_STATUS_GOOD) return -1;
    for (SANE_Int i = 1; i < n; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(h, i);
        if (d && d->name && nome == QString::fromUtf8(d->name)) {
            *desc = d;
            return i;
        }
    }
    return -1;
}

// Inactive or read-only options are refused with an error that names the option.
bool AplicaOpcao(SANE_Handle h, const QString& nome, const QVariant& valor, QString* erro) {
    const SANE_Option_Descriptor* d = nullptr;
    const int i = AchaOpcao(h, nome, &d);
    if (i < 0 || !SANE_OPTION_IS_ACTIVE(d->cap) || !SANE_OPTION_IS_SETTABLE(d->cap)) {
        if (erro) *erro = QStringLiteral("opção indisponível no escâner: ") + nome;
        return false;
    }
    SANE_Status st = SANE_STATUS_INVAL;
    SANE_Int info = 0;
    switch (d->type) {
    case SANE_TYPE_BOOL: {
        SANE_Bool b = valor.toBool() ? SANE_TRUE : SANE_FALSE;
        st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, &b, &info);
        break;
    }
    case SANE_TYPE_INT: {
        // Every element of an array option gets the same value. Example: with a 4-byte SANE_Word,
        // a 12-byte option gets 3 words; a zero size still gets 1.
        std::vector<SANE_Word> w(std::max<size_t>(1, d->size / sizeof(SANE_Word)), valor.toInt());
        st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, w.data(), &info);
        break;
    }
    case SANE_TYPE_FIXED: {
        std::vector<SANE_Word> w(std::max<size_t>(1, d->size / sizeof(SANE_Word)),
                                 SANE_FIX(valor.toDouble()));
        st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, w.data(), &info);
        break;
    }
    case SANE_TYPE_STRING: {
        // The buffer has the option's declared size. The text is cut to size-1 bytes, so it always
        // ends in a NUL.
        std::vector<char> s(std::max<size_t>(d->size, 1), '\0');
        const QByteArray v = valor.toString().toUtf8();
        std::memcpy(s.data(), v.constData(), std::min<size_t>(v.size(), s.size() - 1));
        st = sane_control_option(h, i, SANE_ACTION_SET_VALUE, s.data(), &info);
        break;
    }
    // Other types, such as buttons and groups, leave the status at INVAL and are reported as
    // failures.
    default:
        break;
    }
    if (st != SANE_STATUS_GOOD) {
        if (erro) *erro = Falha("opção", st) + QStringLiteral(" (") + nome + QLatin1Char(')');
        return false;
    }
    return true;
}

// Colour when the scanner offers it; a scanner without a "Color" mode keeps its own.
void PreferenciaCor(SANE_Handle h) {
    const SANE_Option_Descriptor* d = nullptr;
    const int i = AchaOpcao(h, QStringLiteral(SANE_NAME_SCAN_MODE), &d);
    // Only a string-list mode option that contains the exact colour value is changed; a failure to
    // set it is ignored.
    if (i < 0 || d->type != SANE_TYPE_STRING || d->constraint_type != SANE_CONSTRAINT_STRING_LIST) return;
    for (const SANE_String_Const* s = d->constraint.string_list; s && *s; ++s)
        if (std::strcmp(*s, SANE_VALUE_SCAN_MODE_COLOR) == 0) {
            AplicaOpcao(h, QStringLiteral(SANE_NAME_SCAN_MODE), QStringLiteral(SANE_VALUE_SCAN_MODE_COLOR),
                        nullptr);
            return;
        }
}

// One sample of a line: 1-bit samples are packed from the high bit; 16-bit ones are in the
// machine's byte order and keep their high byte.
int Amostra(const uchar* linha, int indice, int profundidade) {
    switch (profundidade) {
    case 1:
        return (linha[indice / 8] >> (7 - indice % 8)) & 1 ? 255 : 0;
    case 16:
        return qFromUnaligned<quint16>(linha + 2 * indice) >> 8;
    default:
        return linha[indice];
    }
}

struct Quadro {
    SANE_Parameters p{};
    QByteArray dados;
    // Only whole lines are counted, so trailing partial bytes are ignored. A zero bytes_per_line
    // gives 0.
    int Linhas() const {
        return p.bytes_per_line > 0 ? static_cast<int>(dados.size() / p.bytes_per_line) : 0;
    }
};

bool LeQuadro(SANE_Handle h, Quadro& q, QString* erro) {
    SANE_Status st = sane_get_parameters(h, &q.p);
    if (st != SANE_STATUS_GOOD) {
        if (erro) *erro = Falha("parâmetros", st);
        return false;
    }
    // A count of -1 means the number of lines is unknown, so nothing is reserved.
    if (q.p.lines > 0) q.dados.reserve(qsizetype(q.p.lines) * q.p.bytes_per_line);
    std::vector<SANE_Byte> buf(64 * 1024);
    for (;;) {
        SANE_Int lidos = 0;
        st = sane_read(h, buf.data(), static_cast<SANE_Int>(buf.size()), &lidos);
        // Bytes that come with an error status are still appended, but the frame is reported as
        // failed.
        if (lidos > 0) q.dados.append(reinterpret_cast<const char*>(buf.data()), lidos);
        if (st == SANE_STATUS_EOF) break;
        if (st != SANE_STATUS_GOOD) {
            if (erro) *erro = Falha("leitura", st);
            return false;
        }
    }
    // Hand scanners report no line count in advance: the data decides it.
    if (q.p.lines > 0 && q.Linhas() > q.p.lines) q.dados.truncate(qsizetype(q.p.lines) * q.p.bytes_per_line);
    return true;
}

// Needs at least one frame, which Adquire always provides. The width comes from the first frame,
// and the height is the fewest whole lines in any frame, so a short pass never causes a read past
// its data.
QImage MontaImagem(const std::vector<Quadro>& quadros, QString* erro) {
    const Quadro& q0 = quadros.front();
    const int w = q0.p.pixels_per_line;
    int linhas = q0.Linhas();
    for (const Quadro& q : quadros)
        linhas = std::min(linhas, q.Linhas());
    if (w <= 0 || linhas <= 0) {
        if (erro) *erro = QStringLiteral("o escâner não enviou imagem");
        return {};
    }
    const int prof = q0.p.depth;
    QImage img(w, linhas, QImage::Format_RGB32);
    for (int y = 0; y < linhas; ++y) {
        QRgb* destino = reinterpret_cast<QRgb*>(img.scanLine(y));
        if (quadros.size() == 1 && q0.p.format == SANE_FRAME_GRAY) {
            const auto* l =
                reinterpret_cast<const uchar*>(q0.dados.constData()) + qsizetype(y) * q0.p.bytes_per_line;
            for (int x = 0; x < w; ++x) {
                // For line art a set bit is black ink; grey samples are brightness.
                const int v = prof == 1 ? 255 - Amostra(l, x, 1) : Amostra(l, x, prof);
                destino[x] = qRgb(v, v, v);
            }
        } else if (quadros.size() == 1 && q0.p.format == SANE_FRAME_RGB) {
            const auto* l =
                reinterpret_cast<const uchar*>(q0.dados.constData()) + qsizetype(y) * q0.p.bytes_per_line;
            // Samples are interleaved, so pixel x uses samples 3x, 3x+1 and 3x+2.
            for (int x = 0; x < w; ++x)
                destino[x] =
                    qRgb(Amostra(l, 3 * x, prof), Amostra(l, 3 * x + 1, prof), Amostra(l, 3 * x + 2, prof));
        } else {
            // Separate red, green and blue passes, each one sample per pixel.
            int canais[3] = {0, 0, 0};
            for (int x = 0; x < w; ++x) {
                for (const Quadro& q : quadros) {
                    const auto* l = reinterpret_cast<const uchar*>(q.dados.constData()) +
                                    qsizetype(y) * q.p.bytes_per_line;
                    // Any frame that is neither RED nor GREEN goes into the blue channel.
                    const int c = q.p.format == SANE_FRAME_RED ? 0 : q.p.format == SANE_FRAME_GREEN ? 1 : 2;
                    canais[c] = Amostra(l, x, q.p.depth);
                }
                destino[x] = qRgb(canais[0], canais[1], canais[2]);
            }
        }
    }
    return img;
}

} // namespace

// Returns the cached list unless `atualiza` is set, and an empty list if SANE cannot start.
// Passing SANE_FALSE as local_only also lists network devices.
QList<DispositivoEscaner> Escaner::Dispositivos(bool atualiza) {
    SessaoSane& s = Sessao();
    if (!s.Inicia()) return {};
    if (s.listada && !atualiza) return s.dispositivos;
    s.dispositivos.clear();
    const SANE_Device** lista = nullptr;
    if (sane_get_devices(&lista, SANE_FALSE) == SANE_STATUS_GOOD && lista)
        for (const SANE_Device** d = lista; *d; ++d)
            s.dispositivos.append(
                {Texto((*d)->name), Texto((*d)->vendor), Texto((*d)->model), Texto((*d)->type)});
    s.listada = true;
    return s.dispositivos;
}

bool Escaner::Disponivel() {
    return !Dispositivos().isEmpty();
}

// The chosen name is returned without checking that it is still listed; without one, the first
// device is used.
QString Escaner::Fonte() {
    SessaoSane& s = Sessao();
    if (!s.fonte.isEmpty()) return s.fonte;
    const QList<DispositivoEscaner> d = Dispositivos();
    return d.isEmpty() ? QString() : d.first().Nome;
}

void Escaner::DefineFonte(const QString& nome) {
    Sessao().fonte = nome;
}

// An earlier value with the same name is removed, and the new one goes to the end. It applies to
// every later scan in the process.
void Escaner::DefineOpcaoPadrao(const QString& nome, const QVariant& valor) {
    auto& lista = Sessao().opcoesPadrao;
    lista.removeIf([&](const QPair<QString, QVariant>& o) { return o.first == nome; });
    lista.append({nome, valor});
}

// Entries are not deduplicated; they are applied in order, so the last value for a name wins.
void Escaner::DefineOpcao(const QString& nome, const QVariant& valor) {
    opcoes_.append({nome, valor});
}

QImage Escaner::Adquire(QString* erro) {
    const QString fonte = Fonte();
    if (fonte.isEmpty() || !Sessao().Inicia()) {
        if (erro) *erro = QStringLiteral("nenhum escâner disponível");
        return {};
    }
    Aberto dev;
    SANE_Status st = sane_open(fonte.toUtf8().constData(), &dev.h);
    if (st != SANE_STATUS_GOOD) {
        // The handle is cleared so that Aberto does not close a device that never opened.
        dev.h = nullptr;
        if (erro) *erro = Falha("abertura", st) + QStringLiteral(" (") + fonte + QLatin1Char(')');
        return {};
    }
    PreferenciaCor(dev.h);
    // The first option that fails ends the scan, and its message stays in *erro.
    for (const auto& [nome, valor] : Sessao().opcoesPadrao + opcoes_)
        if (!AplicaOpcao(dev.h, nome, valor, erro)) return {};

    std::vector<Quadro> quadros;
    // Each frame needs its own sane_start. A single-pass grey or RGB frame, the last_frame flag or
    // a third pass ends the loop.
    for (;;) {
        st = sane_start(dev.h);
        if (st != SANE_STATUS_GOOD) {
            if (erro) *erro = Falha("início", st);
            return {};
        }
        Quadro q;
        if (!LeQuadro(dev.h, q, erro)) return {};
        const bool ultimo = q.p.last_frame;
        const SANE_Frame formato = q.p.format;
        quadros.push_back(std::move(q));
        if (ultimo || formato == SANE_FRAME_GRAY || formato == SANE_FRAME_RGB || quadros.size() >= 3) break;
    }
    return MontaImagem(quadros, erro);
}

// Returns the bytes of a BMP file, or empty with *erro set by Adquire or by the encoding.
QByteArray Escaner::AdquireBitmap(QString* erro) {
    const QImage img = Adquire(erro);
    if (img.isNull()) return {};
    QByteArray bmp;
    QBuffer buffer(&bmp);
    if (!buffer.open(QIODevice::WriteOnly) || !img.save(&buffer, "BMP") || bmp.isEmpty()) {
        if (erro) *erro = QStringLiteral("não foi possível montar o bitmap da página digitalizada");
        return {};
    }
    return bmp;
}

} // namespace zorv
