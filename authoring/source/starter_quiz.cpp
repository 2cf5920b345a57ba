/*
 * Builds a small ready-made quiz of a given kind in memory: a commented TOML source and the media
 * files it refers to. starterQuiz gets the source from sourceText, which fills in texts from
 * kStarters, and then draws the pictures, tones or films. The media names in the TOML and those of
 * the files are put together separately from the same table, so a change to a suffix or an
 * extension must be made in both functions. The kind indexes kStarters without a check, so it must
 * be one of the four kinds.
 */
#include "authoring/source/starter_quiz.h"

#include <cmath>

#include "authoring/source/placeholder_media.h"
#include "authoring/source/quiz_source.h"
#include "content/package_format.h"

namespace {

// The texts are u8 literals: the Windows build turns ordinary literals into code page 1252, and
// the source must be UTF-8.

struct StarterQuestion {
    const char* text;  // text quizzes only
    const char* answer;
    const char* hint;   // "" in a mode without hints
    const char* media;  // file name without its folder; "" for text quizzes
};

struct KindStarter {
    const char* what;         // "texte", "images"...
    const char* explanation;  // the quiz's explanation line
    const char* hintMode;
    const char* hintComment;  // why this hint mode, as a comment
    const char* mediaFolder;  // "" for text quizzes
    // The number three is also built into the loops of sourceText and starterQuiz, the tones,
    // kShapeColours and kRewards; change them together.
    StarterQuestion questions[3];
};

// Indexed by kind, so the rows must keep the order text, picture, audio, video. The order of the
// questions matters too: question i gets shape, tone or colour i, so "carre", "grave" and "rouge"
// have to come first in their rows.
const KindStarter kStarters[] = {
    {u8"texte",
     u8"Écrivez la réponse à chaque question, puis appuyez sur Entrée.",
     "none",
     u8"# Un quiz de texte n'affiche pas d'indices : \"none\".\n",
     "",
     {{u8"Quelle est la capitale de la France ?", u8"Paris", "", ""},
      {u8"Combien de pattes a une araignée ? (en lettres)", u8"huit", "", ""},
      {u8"Quel est le plus grand océan du monde ?", u8"Pacifique", "", ""}}},
    {u8"images",
     u8"Nommez la forme de chaque image.",
     "answer-picture",
     u8"# \"answer-picture\" : une question résolue montre son answer_picture à la place de\n"
     u8"# son image.\n",
     "images",
     {{"", u8"carré", "", "carre"},
      {"", u8"cercle", "", "cercle"},
      {"", u8"triangle", "", "triangle"}}},
    {u8"sons",
     u8"Écoutez chaque son et dites s'il est grave, moyen ou aigu.",
     "hint-when-solved",
     u8"# \"hint-when-solved\" : une question résolue montre son indice (hint) sous sa case.\n",
     "sons",
     {{"", u8"grave", u8"220 Hz", "grave"},
      {"", u8"moyen", u8"440 Hz", "moyen"},
      {"", u8"aigu", u8"880 Hz", "aigu"}}},
    {u8"films",
     u8"Regardez chaque film et donnez la couleur du carré qui passe.",
     "hint-when-solved",
     u8"# \"hint-when-solved\" : une question résolue montre son indice (hint) sous sa case.\n",
     "films",
     {{"", u8"rouge", u8"Comme une cerise", "rouge"},
      {"", u8"vert", u8"Comme une feuille", "vert"},
      {"", u8"bleu", u8"Comme le ciel", "bleu"}}},
};

// One code for each of the three questions; another number would make checkQuizSource warn about
// the new quiz.
const char kRewards[] = u8"rewards = [\"BRAVO-1\", \"BRAVO-2\", \"BRAVO-3\"]\n";

// Adds the quotes and escapes nothing, so the texts passed in must hold no double quote or
// backslash.
std::string quoted(const char* text)
{
    return std::string("\"") + text + "\"";
}

// The result matters only for kinds with media; whatever is neither picture nor audio gets ".avi".
std::string mediaExtension(int kind)
{
    return kind == kKindPicture ? ".bmp" : kind == kKindAudio ? ".wav" : ".avi";
}

std::string sourceText(int kind)
{
    const KindStarter& s = kStarters[kind];
    std::string o;
    // Starting from a std::string makes each + a concatenation, since two char pointers cannot be
    // added. The colour written below, "#5A5F96", is 90, 95, 150, the default of QuizSource.
    o +=
        std::string(u8"# Un quiz Zibel de ") + s.what +
        u8", prêt à construire et à modifier.\n"
        u8"# Les lignes qui commencent par « # » sont des commentaires : Zibel les ignore.\n"
        u8"# Changez les textes entre guillemets, puis construisez et vérifiez le quiz :\n"
        u8"#     zibel build quiz.toml     écrit le quiz, un fichier .exe\n"
        u8"#     zibel check quiz.toml     signale les réponses difficiles à trouver\n"
        u8"# Le guide de l'auteur (docs/guide-auteur.md) explique chaque champ.\n"
        u8"\n"
        u8"# Le titre du quiz, aussi affiché dans la barre de la fenêtre.\n"
        u8"title = \"Mon premier quiz\"\n"
        u8"# L'auteur, affiché sous le titre.\n"
        u8"author = \"Votre nom\"\n"
        u8"# Une ligne qui dit au joueur ce qu'il doit faire.\n"
        u8"explanation = " +
        quoted(s.explanation) +
        u8"\n"
        u8"# Le genre du quiz : \"text\" (une question par ligne), \"picture\" (des images),\n"
        u8"# \"audio\" (des sons) ou \"video\" (des films).\n"
        u8"kind = " +
        quoted(kindName(kind)) +
        u8"\n"
        u8"# Le nombre de réponses par question : 1, ou 2 (par exemple un prénom et un nom).\n"
        u8"slots = 1\n"
        u8"# Avec slots = 2, les étiquettes des deux champs de réponse :\n"
        u8"# slot_labels = [\"Prénom\", \"Nom\"]\n"
        u8"# Quand les indices et les images de réponse apparaissent. Les huit modes sont\n"
        u8"# \"none\", \"answer-picture\", \"hint-when-solved\", \"hint-and-picture-when-solved\",\n"
        u8"# \"hints-when-all-solved\", \"word-count\", \"hidden-hints\" et \"word-count-then-hint\".\n" +
        s.hintComment + u8"hint_mode = " + quoted(s.hintMode) +
        u8"\n"
        u8"# La couleur du quiz : \"#RRVVBB\" (rouge, vert, bleu de 00 à FF) ou [r, v, b].\n"
        u8"colour = \"#5A5F96\"\n"
        u8"# Les codes de récompense : le code 1 s'affiche quand une question est résolue, le\n"
        u8"# code 2 quand deux le sont, et ainsi de suite. Donnez-en un par question.\n" +
        kRewards +
        u8"# Pour ranger le quiz compressé mais non chiffré, enlevez le « # » :\n"
        u8"# enciphered = false\n";

    for (int i = 0; i < 3; ++i) {
        const StarterQuestion& q = s.questions[i];
        // Only the first question carries explanations; the other two show the bare fields.
        const bool explain = i == 0;
        o += "\n";
        if (explain)
            o +=
                u8"# Chaque question commence par [[question]]. Le joueur les voit dans cet ordre ;\n"
                u8"# un quiz en a 96 au plus. Copiez un bloc pour en ajouter une.\n";
        o += "[[question]]\n";
        if (kind == kKindText) {
            if (explain)
                o += u8"# La question, affichée dans sa ligne.\n";
            o += std::string("text = ") + quoted(q.text) + "\n";
        }
        if (explain)
            o += u8"# La réponse acceptée. Essayez ce que le joueur pourrait taper avec\n"
                 u8"#     zibel judge \"réponse acceptée\" \"réponse tapée\"\n";
        o += std::string("answer = ") + quoted(q.answer) + "\n";
        // An empty hint writes no line at all: in a mode without hint texts, even hint = "" would
        // be an error.
        if (*q.hint) {
            if (explain)
                o += u8"# L'indice, affiché selon hint_mode.\n";
            o += std::string("hint = ") + quoted(q.hint) + "\n";
        }
        // The first picture question gives "images/carre.bmp" here and "images/carre-reponse.bmp"
        // for its answer. starterQuiz must produce files with the same names.
        const std::string file = std::string(s.mediaFolder) + "/" + q.media + mediaExtension(kind);
        if (kind == kKindPicture) {
            if (explain)
                o += u8"# L'image de la question (BMP, JPEG, GIF ou PNG), relative à ce dossier.\n";
            o += "picture = " + quoted(file.c_str()) + "\n";
            if (explain)
                o += u8"# L'image montrée une fois la question résolue.\n";
            const std::string answerFile =
                std::string(s.mediaFolder) + "/" + q.media + "-reponse" + mediaExtension(kind);
            o += "answer_picture = " + quoted(answerFile.c_str()) + "\n";
        } else if (kind != kKindText) {
            if (explain)
                o += kind == kKindAudio
                         ? u8"# Le son de la question (WAV, MP3 ou MIDI), relatif à ce dossier.\n"
                         : u8"# Le film de la question (AVI, MPEG ou WMV), relatif à ce dossier.\n";
            o += "clip = " + quoted(file.c_str()) + "\n";
        }
    }
    return o;
}

const Rgb kWhite = {255, 255, 255};
const Rgb kGrey = {110, 110, 110};
// Indexed by question for both filled shapes and films, so the order must match the film answers
// rouge, vert, bleu.
const Rgb kShapeColours[3] = {{200, 40, 40}, {30, 150, 60}, {40, 90, 200}};  // red, green, blue

// Whether (u, v), each running over 0..1 across the picture, lies in shape k grown by `grow` on
// every side: a square, a disc or a triangle pointing up.
bool inShape(int k, double u, double v, double grow)
{
    // At grow 0 the square runs from 0.2 to 0.8 on both axes; a negative grow shrinks it.
    if (k == 0)
        return std::fabs(u - 0.5) <= 0.3 + grow && std::fabs(v - 0.5) <= 0.3 + grow;
    if (k == 1)
        return std::hypot(u - 0.5, v - 0.5) <= 0.3 + grow;
    // Inside all three edges, each given by its ends in clockwise order.
    const double corners[3][2] = {{0.5, 0.2}, {0.85, 0.8}, {0.15, 0.8}};
    for (int i = 0; i < 3; ++i) {
        const double* a = corners[i];
        const double* b = corners[(i + 1) % 3];
        const double ex = b[0] - a[0], ey = b[1] - a[1];
        // The cross product divided by the edge's length is the signed distance from the edge,
        // positive inside because rows count downwards. For the bottom edge, from (0.85, 0.8) to
        // (0.15, 0.8), the point (0.5, 0.5) gives (-0.7 * -0.3) / 0.7 = 0.3.
        const double distance = (ex * (v - a[1]) - ey * (u - a[0])) / std::hypot(ex, ey);
        if (distance < -grow)
            return false;
    }
    return true;
}

// A question picture shows the shape's grey outline; its answer picture the shape filled in.
std::vector<unsigned char> shapePicture(int k, bool filled)
{
    const int side = 120;
    return bmpPicture(side, side, [k, filled](int x, int y) {
        // Samples the centre of each pixel, so the 120 columns run from 0.5/120 to 119.5/120,
        // evenly about the middle.
        const double u = (x + 0.5) / side, v = (y + 0.5) / side;
        if (filled)
            return inShape(k, u, v, 0) ? kShapeColours[k] : kWhite;
        // The outline is what lies in the shape grown by 0.02 but not in the shape shrunk by 0.02:
        // a band 0.04 wide, or about 5 of the 120 pixels.
        return inShape(k, u, v, 0.02) && !inShape(k, u, v, -0.02) ? kGrey : kWhite;
    });
}

// A square of colour k crossing a white frame from left to right.
std::vector<unsigned char> squareFilm(int k)
{
    const int width = 64, height = 48, frames = 16;
    return aviFilm(width, height, frames, 8, [k](int frame) {
        // Dividing by frames - 1 makes the last frame touch the right edge: frame 0 gives 0, frame
        // 1 gives 48 / 15 = 3, and frame 15 gives 48, where the 16-pixel square ends at 64.
        const int left = frame * (width - 16) / (frames - 1);
        // Captures by value because the returned shade is called after left has gone out of scope.
        return [k, left](int x, int y) {
            return x >= left && x < left + 16 && y >= 16 && y < 32 ? kShapeColours[k] : kWhite;
        };
    });
}

}  // namespace

std::vector<StarterFile> starterQuiz(int kind)
{
    std::vector<StarterFile> files;
    const std::string source = sourceText(kind);
    files.push_back({"quiz.toml", {source.begin(), source.end()}});
    const KindStarter& s = kStarters[kind];
    // These must agree with the hints "220 Hz", "440 Hz" and "880 Hz" in kStarters.
    const double tones[3] = {220, 440, 880};
    // A text quiz matches none of the branches, so its list holds quiz.toml alone.
    for (int i = 0; i < 3; ++i) {
        const std::string base = std::string(s.mediaFolder) + "/" + s.questions[i].media;
        if (kind == kKindPicture) {
            files.push_back({base + ".bmp", shapePicture(i, false)});
            files.push_back({base + "-reponse.bmp", shapePicture(i, true)});
        } else if (kind == kKindAudio) {
            files.push_back({base + ".wav", wavTone(tones[i], 800)});
        } else if (kind == kKindVideo) {
            files.push_back({base + ".avi", squareFilm(i)});
        }
    }
    return files;
}
