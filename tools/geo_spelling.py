"""Spellings of the atlas's place names: the English forms of the names of the former USSR (no
apostrophes for the soft sign or for the marks of Georgian and Armenian romanisation, as
English readers write them: Norilsk, Nalchik, Akhaltsikhe), the Latin form of a name that
GeoNames gives in Cyrillic only, the older English spellings a place is still looked up by
(Kiev for Kyiv), and the Cyrillic form of a name of the former USSR that no source gives in
Russian, by reversing the romanisation GeoNames writes it in (BGN/PCGN for Russian, the
national systems of Ukraine, Belarus, Uzbekistan, Kazakhstan, Turkmenistan and Azerbaijan, the
Latin alphabets of Moldova and the Baltic states), as Russian atlases write such names.
"""

import re
import unicodedata

# --- English ---------------------------------------------------------------------------------

# Marks of romanisation English writing leaves out: the soft and hard signs of Russian,
# Ukrainian and Belarusian, the ejective marks of Georgian and Armenian, the Uzbek o' and g'.
ROMANISATION_MARKS = "'\"’‘”“ʼʻʹʺ`″"


def english_fsu(latin):
    """A Latin name of the former USSR as English readers write it: without the marks of
    romanisation ("Noril'sk" is "Norilsk", "Akhalts'ikhe" is "Akhaltsikhe")."""
    text = "".join(ch for ch in latin if ch not in ROMANISATION_MARKS)
    return re.sub(r"  +", " ", text).strip()


RUSSIAN_TO_LATIN = {
    "а": "a", "б": "b", "в": "v", "г": "g", "д": "d", "е": "e", "ё": "yo", "ж": "zh", "з": "z",
    "и": "i", "й": "y", "к": "k", "л": "l", "м": "m", "н": "n", "о": "o", "п": "p", "р": "r",
    "с": "s", "т": "t", "у": "u", "ф": "f", "х": "kh", "ц": "ts", "ч": "ch", "ш": "sh",
    "щ": "shch", "ъ": "", "ы": "y", "ь": "", "э": "e", "ю": "yu", "я": "ya",
    # Letters of the other Cyrillic alphabets of the former USSR.
    "і": "i", "ї": "yi", "є": "ye", "ґ": "g", "ў": "w", "ә": "a", "ғ": "gh", "қ": "q",
    "ң": "ng", "ө": "o", "ұ": "u", "ү": "u", "һ": "h", "ҳ": "h", "ҷ": "j", "ӣ": "i", "ӯ": "u",
}
RUSSIAN_VOWELS = set("аеёиоуыэюяіїєө")


def latin_of_cyrillic(text):
    """A Cyrillic name in Latin letters, as English writes Russian names (BGN/PCGN without its
    marks): е is "ye" at the start of a word and after a vowel or a sign."""
    out = []
    prev = ""
    for ch in text:
        low = ch.lower()
        if low in RUSSIAN_TO_LATIN:
            lat = RUSSIAN_TO_LATIN[low]
            if low == "е" and (not prev or prev in RUSSIAN_VOWELS or prev in "ъь"):
                lat = "ye"
            if ch != low and lat:
                lat = lat[0].upper() + lat[1:]
            out.append(lat)
            prev = low
        else:
            out.append(ch)
            prev = ""
    return "".join(out)


# Older English spellings of places of the former USSR that readers still type, by GeoNames id
# of the place: each becomes an entry of its own in the English edition, at the place's
# coordinates, with its region and zone, found by that spelling.
ENGLISH_ALIASES = {
    "703448": ["Kiev"],                       # Kyiv
    "706483": ["Kharkov"],                    # Kharkiv
    "709930": ["Dnepropetrovsk"],             # Dnipro
    "687700": ["Zaporozhye"],                 # Zaporizhzhya
    "700569": ["Nikolayev"],                  # Mykolayiv
    "702550": ["Lvov"],                       # Lviv
    "702658": ["Lugansk"],                    # Luhansk
    "703845": ["Krivoy Rog"],                 # Kryvyi Rih
    "710735": ["Chernigov"],                  # Chernihiv
    "689558": ["Vinnitsa"],                   # Vinnytsia
    "702320": ["Makeyevka"],                  # Makiyivka
    "618426": ["Kishinev"],                   # Chisinau
    "1526384": ["Alma-Ata"],                  # Almaty
    "1526273": ["Astana"],                    # Nur-Sultan
    "162183": ["Ashkhabad"],                  # Ashgabat
    "627907": ["Gomel"],                      # Homyel
    "627904": ["Grodno"],                     # Hrodna
}


# --- Cyrillic from Latin ---------------------------------------------------------------------

# Words of a name that say what kind of place it is, left out as Russian atlases leave them
# out ("Kitob Shahri" is the town of Kitob: "Китаб").
PLACE_WORDS = {"shahri", "shahar", "shaharchasi", "qishlog'i", "tumani", "horad", "gorod", "city"}

# Latin sequences and their Cyrillic, per romanisation; the longest sequence at a place wins.
# The letters y, e and j read by their neighbours (see _Reader).
_BASE = {
    "shch": "щ", "sh": "ш", "ch": "ч", "zh": "ж", "kh": "х", "ts": "ц", "dzh": "дж",
    "ya": "я", "yu": "ю", "yo": "ё", "yë": "ё", "ye": "е", "ë": "ё", "yi": "ый",
    "a": "а", "b": "б", "c": "ц", "d": "д", "e": "е", "f": "ф", "g": "г", "h": "х", "i": "и",
    "k": "к", "l": "л", "m": "м", "n": "н", "o": "о", "p": "п", "q": "к", "r": "р", "s": "с",
    "t": "т", "u": "у", "v": "в", "w": "в", "x": "кс", "z": "з", "'": "ь", "\"": "ъ",
}
_TURKIC = {"q": "к", "gh": "г", "x": "х", "j": "дж", "ı": "ы", "ç": "ч", "ş": "ш", "ğ": "г",
           "ö": "ё", "ü": "ю", "ä": "а", "ə": "а", "ŭ": "у", "ū": "у", "ī": "и", "í": "и",
           "ý": "й", "ž": "ж", "ň": "н"}
ROMANISATIONS = {
    "RU": {},
    # Ukrainian national romanisation: ia inside a word is я (Kamianka).
    "UA": {"h": "г", "zgh": "зг", "yi": "и", "ye": "е", "ia": "я"},
    "BY": {"h": "г", "w": "в", "sch": "щ", "dz": "дз"},
    "KZ": dict(_TURKIC, j="ж"),
    "UZ": dict(_TURKIC, **{"o'": "у", "g'": "г", "o": "а", "daryo": "дарья"}),
    "TJ": dict(_TURKIC, o="о"),
    "KG": dict(_TURKIC),
    "TM": dict(_TURKIC),
    "AZ": dict(_TURKIC, c="дж", q="к", ə="а"),
    "GE": {"q": "к", "j": "дж", "gh": "г", "dz": "дз"},
    "AM": {"q": "к", "j": "дж", "gh": "х", "dz": "дз"},
    "MD": {"ş": "ш", "ș": "ш", "ţ": "ц", "ț": "ц", "ă": "э", "â": "ы", "î": "ы", "j": "ж",
           "ce": "че", "ci": "чи", "che": "ке", "chi": "ки", "ge": "дже", "gi": "джи",
           "ghe": "ге", "ghi": "ги", "ea": "я", "ia": "ия", "iu": "ю", "x": "кс", "sh": "сх"},
    "LV": {"š": "ш", "ž": "ж", "č": "ч", "ā": "а", "ē": "е", "ī": "и", "ū": "у", "ķ": "кь",
           "ģ": "гь", "ļ": "ль", "ņ": "нь", "ņa": "ня", "ņu": "ню", "ļa": "ля", "ļu": "лю",
           "ņi": "ни", "ņe": "не", "ļi": "ли", "ļe": "ле", "ģi": "ги", "ģe": "ге", "ķi": "ки",
           "ķe": "ке", "ie": "ие", "dz": "дз", "dž": "дж", "sh": "сх", "kh": "кх", "ch": "ч",
           "ts": "ц"},
    "LT": {"š": "ш", "ž": "ж", "č": "ч", "ą": "а", "ę": "е", "ė": "е", "į": "и", "ų": "у",
           "ū": "у", "y": "и", "ie": "ие", "ia": "я", "iu": "ю", "io": "ё", "dž": "дж",
           "dz": "дз", "ch": "х", "sh": "сх", "kh": "кх", "ts": "ц"},
    "EE": {"š": "ш", "ž": "ж", "õ": "ы", "ä": "я", "ö": "ё", "ü": "ю", "ts": "ц", "sh": "сх",
           "kh": "кх", "ch": "ч"},
}
# Romanisations whose j is the Russian й (ja я, ju ю, je е, jo йо).
J_IS_Y = {"LV", "LT", "EE"}
# Romanisations that write the Russian э at the start of a word as "e" (their е there is "ye").
E_START_IS_E_REVERSED = {"RU", "BY", "UZ", "TJ", "GE", "LV", "LT", "EE", "TM", "AZ", "MD", "KG"}
# Of those, the ones whose bare e after a vowel is э too (Uuemõisa is Ууэмыйса).
E_AFTER_VOWEL = {"RU", "BY", "LV", "LT", "EE"}

CYR_VOWELS = set("аеёиоуыэюяй")
# Words of a Latin name that are Russian (adjective endings, "Novo-", "Verkhne-").
RUSSIAN_WORD = re.compile(r"(yy|aya|oye|yye|iye|skiy|skaya|skoye|ovka|yevka)$|^(novo|verkh|nizhn|staro)")
SLAVIC = {"RU", "UA", "BY"}
HUSHING = set("кгхжшчщ")

# Russian endings of Ukrainian and Belarusian names: the places keep their Russian forms in
# Russian atlases (Ivanivka is Ивановка, Borshchiv Борщёв, Zarichchya Заречье).
_SLAVIC_ENDINGS = [
    (r"yi$", "ый"),
    (r"yivka$", "евка"), (r"ivka$", "овка"), (r"ivtsi$", "овцы"), (r"yiv$", "ев"), (r"iv$", "ов"),
    (r"ivsk$", "овск"), (r"ivske$", "овское"), (r"tske$", "цкое"), (r"ske$", "ское"),
    (r"sky[iy]$", "ский"), (r"yy$", "ый"), (r"yne$", "ино"), (r"chne$", "чное"),
    (r"yowka$", "ёвка"), (r"[oa]wka$", "овка"), (r"(?<=[aeiou])yny$", "йный"),
    (r"yny$", "ный"), (r"aw$", "ов"), (r"tsi$", "цы"),
    (r"chchya$", "чье"), (r"([bdfklmnprstvz])\1ya$", lambda m: _BASE[m.group(1)] + "ье"),
]
ENDINGS = {"UA": _SLAVIC_ENDINGS, "BY": _SLAVIC_ENDINGS,
           "UZ": [(r"iy$", "и")],
           # Moldovan -eni, -eşti are -ень, -ешть (Ungheni Унгень).
           "MD": [(r"([bdfklmnprstvz]|ș|ş|ţ|ț)i$", lambda m: _moldovan(m.group(1)) + "ь")]}


def _moldovan(letter):
    return ROMANISATIONS["MD"].get(letter) or _BASE[letter]


def _normalised(word):
    """The word in lower case, its apostrophes one mark "'" (as the tables write them)."""
    low = word.lower()
    for mark in "’‘ʼʻʹ`":
        low = low.replace(mark, "'")
    # The dot of a capital İ, which lower case keeps as a mark of its own.
    return low.replace("″", "\"").replace("\u0307", "")


class _Reader:
    def __init__(self, cc):
        self.cc = cc
        self.table = dict(_BASE)
        self.table.update(ROMANISATIONS.get(cc, {}))
        if cc in ("GE", "AM", "UZ", "TJ", "TM", "KZ", "KG", "AZ", "LV", "LT", "EE", "MD"):
            # The apostrophe there marks aspiration, ejectives or a glottal stop, not a soft
            # sign (the Uzbek o' and g' are letters of their own, in the table).
            self.table["'"] = ""
        self.longest = max(len(k) for k in self.table)

    def word(self, word):
        low = _normalised(word)
        if self.cc in ("UA", "BY"):
            # The soft sign before -sk, -tsk that Ukrainian and Belarusian write and Russian
            # does not (Turiys'k is Турийск).
            low = re.sub(r"(s|ts)'k", r"\1k", low)
        ending = ""
        for pattern, cyr in ENDINGS.get(self.cc, []):
            m = re.search(pattern, low)
            if m and m.start() > 0:
                ending = cyr(m) if callable(cyr) else m.expand(cyr)
                low = low[:m.start()]
                break
        out = []
        i = 0
        while i < len(low):
            ch = low[i]
            prev = out[-1][-1] if out and out[-1] else ""
            nxt = low[i + 1] if i + 1 < len(low) else ""
            start = i == 0
            if ch == "j" and self.cc in J_IS_Y:
                pair = {"a": "я", "u": "ю", "e": "е", "o": "йо"}.get(nxt)
                out.append(pair if pair else "й")
                i += 2 if pair else 1
                continue
            if ch == "y" and self.cc not in ("LT",) and nxt not in ("a", "u", "o", "e", "ë", "i"):
                out.append(self._y(prev, start, i + 1 == len(low) and not ending))
                i += 1
                continue
            if ch == "e" and self._e_is_e(prev, start):
                out.append("э")
                i += 1
                continue
            if ch == "i" and self.cc in J_IS_Y and prev in "аеоуыэяю" \
                    and nxt not in ("a", "e", "o", "u", "i"):
                out.append("й")  # the diphthongs ai, ei, oi, ui: Aizpute is Айзпуте
                i += 1
                continue
            for n in range(min(self.longest, len(low) - i), 0, -1):
                seq = low[i:i + n]
                if seq in self.table:
                    out.append(self.table[seq])
                    i += n
                    break
            else:
                base = unicodedata.normalize("NFKD", ch)[0]
                out.append(self.table.get(base, ch if not ch.isalpha() else ""))
                i += 1
        text = "".join(out) + ending
        if self.cc in SLAVIC:
            # Russian writes и, not ы, after к, г, х, ж, ш, ч, щ (Turkic names keep their ы:
            # Кызыл, Ашыклы).
            text = re.sub(r"([кгхжшчщ])ы", r"\1и", text)
        return text

    def _e_is_e(self, prev, start):
        """Whether a bare e reads as э: at the start of a word or after a vowel, where these
        romanisations write е as "ye"."""
        if self.cc not in E_START_IS_E_REVERSED:
            return False
        return start or (self.cc in E_AFTER_VOWEL and prev in CYR_VOWELS and prev != "й")

    def _y(self, prev, start, last):
        """The letter y before a consonant or at the end: й after a vowel or at the start of a
        word in the Turkic romanisations (Uzbek "Yangi"), else a vowel (ы, or и where Russian
        spelling wants it)."""
        if prev in CYR_VOWELS and prev != "й":
            return "й"
        if start and self.cc in ("TJ", "UZ", "AZ", "KG", "TM"):
            return "й"
        if self.cc == "UA" and not last:
            return "и"
        if prev in HUSHING:
            return "и"
        return "ы"


def cyrillic_of_latin(name, cc):
    """A Latin name of the former USSR in Russian letters, the romanisation of its country
    reversed ("Zavety Il'icha" is "Заветы Ильича", "Kitob Shahri" "Китаб")."""
    reader = _Reader(cc)
    words = [w for w in re.split(r"(\s+)", name)]
    kept = [w for w in words if _normalised(w) not in PLACE_WORDS]
    if any(w.strip() for w in kept):
        words = kept
    russian = _Reader("RU")
    out = []
    for piece in re.split(r"(\s+|-|\(|\)|\.|\d+)", " ".join(w for w in words if w.strip())):
        if not piece or not any(ch.isalpha() for ch in piece):
            out.append(piece)
            continue
        # A Russian word in the name of a place of another country keeps its Russian reading
        # (Novyy Turtkul' is Новый Турткуль, not Навый).
        slavic = cc not in SLAVIC and RUSSIAN_WORD.search(_normalised(piece))
        cyr = (russian if slavic else reader).word(piece)
        if piece[0].isupper() and cyr:
            cyr = cyr[0].upper() + cyr[1:]
        out.append(cyr)
    return re.sub(r"\s+", " ", "".join(out)).strip()


# Russian names of the regions of the former USSR that neither GeoNames nor ISO 3166-2 give in
# Russian, by country and GeoNames' Latin name.
REGIONS_RU = {
    ("AZ", "Jebrail"): "Джебраильский район",
    ("AZ", "Masally"): "Масаллинский район",
    ("AZ", "Novyy Karanlug"): "Новый Каранлуг",
    ("BY", "Homyel' Voblasc'"): "Гомельская область",
    ("MD", "Gagauzia"): "Гагаузия",
    ("MD", "Transnistria"): "Приднестровье",
    ("GE", "Achara"): "Аджария",
    ("GE", "Samegrelo and Zemo Svaneti"): "Самегрело-Верхняя Сванетия",
    ("KG", "Issyk-Kul Region"): "Иссык-Кульская область",
    ("TJ", "Gorno-Badakhshan"): "Горно-Бадахшанская АО",
    ("TJ", "Khatlon"): "Хатлонская область",
    ("LV", "Adazi"): "Адажский край",
    ("LV", "Drabesi"): "Драбешская волость",
    ("LV", "Broceni"): "Броценский край",
    ("LV", "Liegi"): "Лиеги",
    ("LV", "Ozolnieki"): "Озолниекский край",
    ("LV", "Riebini"): "Риебиньский край",
    ("LV", "Pilsrundale"): "Пилсрундале",
    ("LV", "Sala"): "Салаский край",
    ("LV", "Loja"): "Лоя",
    ("LV", "Ulbroka"): "Улброка",
    ("LV", "Zelmeni"): "Зелмени",
    ("LV", "Mersrags"): "Мерсрагский край",
    ("UZ", "Karakalpakstan"): "Каракалпакстан",
    ("UZ", "Surxondaryo"): "Сурхандарьинская область",
    ("UZ", "Sirdaryo Region"): "Сырдарьинская область",
}

# Places whose Latin name follows no romanisation (GeoNames' German-style "tsch"), by GeoNames
# id: their Russian names.
PLACES_RU = {
    "8604483": "Благовещенская",
}


# --- Chinese and Japanese names: the Russian systems ------------------------------------------

# Pinyin in Russian letters (the Palladius system): the initials, then the finals after an
# initial; the syllables without an initial (y-, w- and the bare vowels) written whole.
_PINYIN_INITIALS = {"b": "б", "p": "п", "m": "м", "f": "ф", "d": "д", "t": "т", "n": "н",
                    "l": "л", "g": "г", "k": "к", "h": "х", "j": "цз", "q": "ц", "x": "с",
                    "zh": "чж", "ch": "ч", "sh": "ш", "r": "ж", "z": "цз", "c": "ц", "s": "с"}
_PINYIN_FINALS = {"a": "а", "o": "о", "e": "э", "ai": "ай", "ei": "эй", "ao": "ао", "ou": "оу",
                  "an": "ань", "en": "энь", "ang": "ан", "eng": "эн", "ong": "ун", "i": "и",
                  "ia": "я", "iao": "яо", "ie": "е", "iu": "ю", "ian": "янь", "in": "инь",
                  "iang": "ян", "ing": "ин", "iong": "юн", "u": "у", "ua": "уа", "uo": "о",
                  "uai": "уай", "ui": "уй", "uan": "уань", "un": "унь", "uang": "уан",
                  "v": "юй", "ve": "юэ"}
_PINYIN_ALONE = {"a": "а", "ai": "ай", "an": "ань", "ang": "ан", "ao": "ао", "e": "э",
                 "ei": "эй", "en": "энь", "eng": "эн", "er": "эр", "o": "о", "ou": "оу",
                 "ya": "я", "yao": "яо", "ye": "е", "you": "ю", "yan": "янь", "yin": "инь",
                 "yang": "ян", "ying": "ин", "yong": "юн", "yi": "и", "yu": "юй", "yue": "юэ",
                 "yuan": "юань", "yun": "юнь", "wa": "ва", "wo": "во", "wai": "вай",
                 "wei": "вэй", "wan": "вань", "wen": "вэнь", "wang": "ван", "weng": "вэн",
                 "wu": "у"}


def _pinyin_pair(ini, fin):
    """Whether an initial other than j, q, x takes a final in pinyin (Hotan is no pinyin: "ho"
    is no syllable)."""
    labial = ini in ("b", "p", "m", "f")
    if fin in ("v", "ve"):
        return ini in ("n", "l")
    if fin == "o":
        return labial
    if fin == "iong":
        return False
    if fin.startswith("i") and fin != "i":
        return ini in ("b", "p", "m", "d", "t", "n", "l") and not (ini == "f")
    if fin == "i":
        return ini not in ("f", "g", "k", "h")
    if fin in ("ua", "uai", "uang"):
        return ini in ("g", "k", "h", "zh", "ch", "sh", "r")
    if fin.startswith("u") and fin != "u" or fin == "ong":
        return not labial
    return True


def _pinyin_syllables():
    out = dict(_PINYIN_ALONE)
    for ini, cyr_ini in _PINYIN_INITIALS.items():
        for fin, cyr_fin in _PINYIN_FINALS.items():
            if ini in ("j", "q", "x"):
                # After j, q, x the letter u is ü: ju цзюй, xue сюэ, quan цюань, xun сюнь.
                if fin.startswith("u") and fin not in ("u", "ue", "uan", "un"):
                    continue
                fin = {"u": "v", "ue": "ve"}.get(fin, fin)
                cyr_fin = {"v": "юй", "ve": "юэ", "uan": "юань", "un": "юнь"}.get(fin, cyr_fin)
                if fin in ("a", "o", "e", "ai", "ei", "ao", "ou", "an", "en", "ang", "eng", "ong"):
                    continue
                key = ini + {"v": "u", "ve": "ue"}.get(fin, fin)
            else:
                if not _pinyin_pair(ini, fin):
                    continue
                key = ini + fin
            cyr = cyr_ini + cyr_fin
            if ini in ("z", "c", "s") and fin == "i":
                cyr = cyr_ini + "ы"  # zi цзы, ci цы, si сы
            if fin == "ui" and ini in ("h",):
                cyr = cyr_ini + "уэй"  # hui хуэй
            out[key] = cyr
    out["lv"] = out.pop("lv", "люй")
    return out


PINYIN = _pinyin_syllables()

# Words that name the kind of place after a Chinese or Japanese name.
_FOREIGN_PLACE_WORDS = {"city", "district", "shi", "xian", "qu", "zhen", "jiedao", "-shi"}


def _syllables(word, table, longest=6):
    """The word cut into syllables of the table, the longest first where several cuts exist
    (Zhangjiagang: zhang-jia-gang); None when no cut reads."""
    if not word:
        return []
    for n in range(min(longest, len(word)), 0, -1):
        head = word[:n]
        if head in table:
            rest = _syllables(word[n:], table, longest)
            if rest is not None:
                return [head] + rest
    return None


# Hepburn in Russian letters (the Polivanov system).
_KANA = {}
for _c, _r in (("", ""), ("k", "к"), ("g", "г"), ("s", "с"), ("z", "дз"), ("t", "т"), ("d", "д"),
               ("n", "н"), ("h", "х"), ("b", "б"), ("p", "п"), ("m", "м"), ("r", "р")):
    for _v, _rv in (("a", "а"), ("i", "и"), ("u", "у"), ("e", "э"), ("o", "о")):
        _KANA[_c + _v] = _r + _rv
    if _c:
        for _v, _rv in (("ya", "я"), ("yu", "ю"), ("yo", "ё")):
            _KANA[_c + _v] = _r + _rv
_KANA.update({"shi": "си", "sha": "ся", "shu": "сю", "sho": "сё", "chi": "ти", "cha": "тя",
              "chu": "тю", "cho": "тё", "tsu": "цу", "fu": "фу", "ji": "дзи", "ja": "дзя",
              "ju": "дзю", "jo": "дзё", "ya": "я", "yu": "ю", "yo": "ё", "wa": "ва", "n": "н",
              "ei": "эй", "ou": "о"})


def cyrillic_of_foreign(name, cc):
    """A Chinese (pinyin) or Japanese (Hepburn) name in Russian letters by the Russian system
    of its language (Palladius, Polivanov): "Zhongshan" is "Чжуншань", "Hirakata" "Хираката";
    None for another country or a name that does not read in that system."""
    if cc in ("CN", "TW"):
        table, join = PINYIN, ""
    elif cc == "JP":
        table, join = _KANA, "-"
    else:
        return None
    # Long vowels and tones are not written (Ōita is Оита).
    name = "".join(ch for ch in unicodedata.normalize("NFKD", name)
                   if not unicodedata.combining(ch))
    words = [w for w in re.split(r"[\s]+", name.replace("-", " ")) if w]
    kept = [w for w in words if w.lower() not in _FOREIGN_PLACE_WORDS]
    if not kept:
        return None
    parts = []
    for word in kept:
        low = _normalised(word)
        cut = []
        for piece in low.split("'"):
            syll = _syllables(piece, table)
            if syll is None:
                return None
            cut += syll
        if cc == "JP":
            # A syllabic n before a vowel or y is written нъ (Polivanov); the long vowels
            # "ou", "ei" stay as the table reads them.
            text = ""
            for i, s in enumerate(cut):
                nxt = cut[i + 1] if i + 1 < len(cut) else ""
                hard = s == "n" and nxt[:1] in ("a", "i", "u", "e", "o", "y")
                text += table[s] + ("ъ" if hard else "")
        else:
            text = ""
            for i, s in enumerate(cut):
                cyr = table[s]
                # A syllable ending in н before one opening with a vowel takes ъ (Сиъань).
                if i and s[0] in "aeiouy" and text.endswith(("н", "нь")):
                    text = text.rstrip("ь") + "ъ"
                text += cyr
        parts.append(text)
    if join:
        return join.join(p[0].upper() + p[1:] for p in parts)
    out = "".join(parts)
    return out[0].upper() + out[1:]


# The largest foreign cities (above a million people) that no source names in Russian, by
# GeoNames id: their names in Russian atlases.
FOREIGN_RU = {
    "11838258": "Баян-Нур",
    "5133273": "Куинс",                      # Borough of Queens
    "1723510": "Будта",
    "1720151": "Калоокан",
    "2422488": "Камаенн",
    "1272423": "Домбивли",
    "3529612": "Экатепек-де-Морелос",
    "1842485": "Коян",                       # Goyang-si
    "3514674": "Густаво-А.-Мадеро",
    "1270396": "Хаора",                      # Howrah
    "12165956": "Каллакуричи",
    "3998655": "Леон",
    "1978681": "Малингао",
    "1262111": "Наджафгарх",
    "1261162": "Навронгпур",
    "1259652": "Пимпри",
    "1897000": "Соннам",                     # Seongnam-si
    "8581443": "Южный Тангеранг",
}
