/*
 * Holds the start-up wording as one table per text, each row pairing a language with its string. A
 * table is a function-local static: the first call builds it, once even if threads race, and later
 * calls return the same const object by reference. All() calls each accessor, so it also builds
 * the tables not yet used. The tables list each language once, in one shared order from KOR to
 * ZH_cht.
 */
#include "content/StartupTexts.h"

namespace content::startup_text {

namespace {
using L = InitLoadingLocal::LanguageType;
}  // namespace

// Each string ends in the single character "…", not three dots, so the font must have that glyph.
const Texts& Loading() {
    static const Texts t = {
        {L::KOR, "로딩 중…"},     {L::ENG, "Loading…"},      {L::FR, "Chargement…"},
        {L::ES, "Cargando…"},     {L::DE, "Wird geladen…"},  {L::ZH_chs, "加载中…"},
        {L::RU, "Загрузка…"},     {L::JA, "読み込み中…"},    {L::AR_XA, "جارٍ التحميل…"},
        {L::VI, "Đang tải…"},     {L::ZH_cht, "載入中…"},
    };
    return t;
}

const Texts& AgreementTitle() {
    static const Texts t = {
        {L::KOR, "이용약관 동의"},         {L::ENG, "Terms of Service"},     {L::FR, "Conditions d'utilisation"},
        {L::ES, "Términos del servicio"},  {L::DE, "Nutzungsbedingungen"},   {L::ZH_chs, "服务条款"},
        {L::RU, "Условия использования"},  {L::JA, "利用規約"},              {L::AR_XA, "شروط الخدمة"},
        {L::VI, "Điều khoản dịch vụ"},     {L::ZH_cht, "服務條款"},
    };
    return t;
}

const Texts& AgreementBody() {
    // The French row is two adjacent literals that the compiler joins; the space after "de" at the
    // end of the first keeps it apart from "confidentialité".
    static const Texts t = {
        {L::KOR, "게임을 시작하려면 이용약관과 개인정보 처리방침을 읽고 동의해 주세요."},
        {L::ENG, "To start playing, please read and agree to the Terms of Service and the Privacy Policy."},
        {L::FR, "Pour commencer à jouer, veuillez lire et accepter les conditions d'utilisation et la politique de "
                "confidentialité."},
        {L::ES, "Para empezar a jugar, lee y acepta los términos del servicio y la política de privacidad."},
        {L::DE, "Bitte lies und akzeptiere die Nutzungsbedingungen und die Datenschutzerklärung, um zu spielen."},
        {L::ZH_chs, "开始游戏前，请阅读并同意服务条款和隐私政策。"},
        {L::RU, "Чтобы начать игру, прочитайте и примите условия использования и политику конфиденциальности."},
        {L::JA, "プレイを始めるには、利用規約とプライバシーポリシーを読んで同意してください。"},
        {L::AR_XA, "لبدء اللعب، يُرجى قراءة شروط الخدمة وسياسة الخصوصية والموافقة عليهما."},
        {L::VI, "Để bắt đầu chơi, vui lòng đọc và đồng ý với Điều khoản dịch vụ và Chính sách quyền riêng tư."},
        {L::ZH_cht, "開始遊戲前，請閱讀並同意服務條款和隱私權政策。"},
    };
    return t;
}

const Texts& ViewTerms() {
    static const Texts t = {
        {L::KOR, "이용약관 보기"},       {L::ENG, "View the terms"},        {L::FR, "Voir les conditions"},
        {L::ES, "Ver los términos"},     {L::DE, "Bedingungen ansehen"},    {L::ZH_chs, "查看服务条款"},
        {L::RU, "Открыть условия"},      {L::JA, "利用規約を見る"},         {L::AR_XA, "عرض الشروط"},
        {L::VI, "Xem điều khoản"},       {L::ZH_cht, "查看服務條款"},
    };
    return t;
}

const Texts& ViewPrivacy() {
    static const Texts t = {
        {L::KOR, "개인정보 처리방침 보기"},  {L::ENG, "View the privacy policy"},   {L::FR, "Voir la confidentialité"},
        {L::ES, "Ver la privacidad"},        {L::DE, "Datenschutz ansehen"},       {L::ZH_chs, "查看隐私政策"},
        {L::RU, "Конфиденциальность"},       {L::JA, "プライバシーポリシー"},      {L::AR_XA, "عرض سياسة الخصوصية"},
        {L::VI, "Xem quyền riêng tư"},       {L::ZH_cht, "查看隱私權政策"},
    };
    return t;
}

const Texts& Agree() {
    static const Texts t = {
        {L::KOR, "동의합니다"}, {L::ENG, "I agree"},   {L::FR, "J'accepte"},  {L::ES, "Acepto"},
        {L::DE, "Zustimmen"},   {L::ZH_chs, "同意"},   {L::RU, "Принимаю"},   {L::JA, "同意する"},
        {L::AR_XA, "أوافق"},    {L::VI, "Đồng ý"},     {L::ZH_cht, "同意"},
    };
    return t;
}

// Each row ends in a colon with no space or line break after it, so the code that appends the
// address has to add the separator.
const Texts& NoBrowser() {
    static const Texts t = {
        {L::KOR, "브라우저를 열 수 없어요. 주소:"},      {L::ENG, "No browser opened. The address:"},
        {L::FR, "Aucun navigateur ouvert. L'adresse :"}, {L::ES, "No se abrió el navegador. La dirección:"},
        {L::DE, "Kein Browser geöffnet. Die Adresse:"},  {L::ZH_chs, "无法打开浏览器。地址："},
        {L::RU, "Браузер не открылся. Адрес:"},          {L::JA, "ブラウザーを開けませんでした。アドレス："},
        {L::AR_XA, "تعذّر فتح المتصفح. العنوان:"},         {L::VI, "Không mở được trình duyệt. Địa chỉ:"},
        {L::ZH_cht, "無法開啟瀏覽器。網址："},
    };
    return t;
}

// The vector is new on each call, but its pointers lead to the static tables and stay valid after
// it is gone. The list is kept by hand: a text left out here still compiles and is silently missed
// by whoever walks it.
std::vector<const Texts*> All() {
    return {&Loading(), &AgreementTitle(), &AgreementBody(), &ViewTerms(), &ViewPrivacy(), &Agree(), &NoBrowser()};
}

}  // namespace content::startup_text
