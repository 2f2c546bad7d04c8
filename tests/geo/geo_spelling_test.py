"""The atlas generator's spellings (tools/geo_spelling.py): names of the former USSR as English
readers write them, and Latin names of the former USSR read back into Russian letters by their
country's romanisation, against the forms Russian atlases print."""

import os
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))

import geo_spelling  # noqa: E402


class EnglishForms(unittest.TestCase):
    def test_marks_of_romanisation_left_out(self):
        cases = [("Noril'sk", "Norilsk"), ("Nal'chik", "Nalchik"), ("Engel's", "Engels"),
                 ("Al'met'yevsk", "Almetyevsk"), ("Ust'-Ilimsk", "Ust-Ilimsk"),
                 ("Suzdal'", "Suzdal"), ("Kazan’", "Kazan"), ("Akhalts'ikhe", "Akhaltsikhe"),
                 ("Yur\"yivka", "Yuryivka"), ("Ak”yar", "Akyar"), ("G'uzor", "Guzor"),
                 ("Moscow", "Moscow")]
        for latin, english in cases:
            self.assertEqual(geo_spelling.english_fsu(latin), english, latin)

    def test_cyrillic_in_latin_letters(self):
        cases = [("Акъяр", "Akyar"), ("Ельня", "Yelnya"), ("Майское", "Mayskoye"),
                 ("Щёлково", "Shchyolkovo"), ("Хабаровск", "Khabarovsk"), ("Подъём", "Podyom")]
        for cyrillic, latin in cases:
            self.assertEqual(geo_spelling.latin_of_cyrillic(cyrillic), latin, cyrillic)

    def test_each_alias_names_one_place_once(self):
        seen = set()
        for gid, names in geo_spelling.ENGLISH_ALIASES.items():
            self.assertTrue(gid.isdigit())
            for name in names:
                self.assertNotIn(name, seen)
                seen.add(name)
                self.assertEqual(name, geo_spelling.english_fsu(name))


class RussianForms(unittest.TestCase):
    # (country, GeoNames' Latin name, the Russian form): places of the atlas that no source
    # names in Russian, as Russian atlases write them.
    CASES = [
        ("RU", "Zavety Il’icha", "Заветы Ильича"), ("RU", "Chistyye Bory", "Чистые Боры"),
        ("RU", "Obruchevo", "Обручево"), ("RU", "Ytyk-Kyuyël’", "Ытык-Кюёль"),
        ("RU", "Verkh-Neyvinskiy", "Верх-Нейвинский"), ("RU", "Pervomayskoye", "Первомайское"),
        ("RU", "Yuzhnyy", "Южный"), ("RU", "Imeni M. I. Kalinina", "Имени М. И. Калинина"),
        ("RU", "Severomorsk-3", "Североморск-3"), ("RU", "Teya", "Тея"),
        ("RU", "Verkhnyaya Maksakovka", "Верхняя Максаковка"),
        ("UA", "Ivanivka", "Ивановка"), ("UA", "Khorostkiv", "Хоростков"),
        ("UA", "Kadubivtsi", "Кадубовцы"), ("UA", "Hornostayivka", "Горностаевка"),
        ("UA", "Staryy Dobrotvir", "Старый Добротвир"), ("UA", "Zalishchyky", "Залищики"),
        ("UA", "Turiys’k", "Турийск"), ("UA", "Yemil’chyne", "Емильчино"),
        ("UA", "Duliby", "Дулибы"), ("UA", "Velykyy Klyuchiv", "Великий Ключов"),
        ("BY", "Horad Pinsk", "Пинск"), ("BY", "Lyeskawka", "Лесковка"),
        ("BY", "Yubilyeyny", "Юбилейный"),
        ("UZ", "Kitob Shahri", "Китаб"), ("UZ", "Qo‘ng‘irot Shahri", "Кунгират"),
        ("UZ", "Mo‘ynoq Shahri", "Муйнак"), ("UZ", "Beruniy Shahri", "Беруни"),
        ("UZ", "Surxondaryo", "Сурхандарья"), ("UZ", "G‘uzor", "Гузар"),
        ("UZ", "Chimboy Shahri", "Чимбай"), ("UZ", "Novyy Turtkul’", "Новый Турткул"),
        ("UA", "Kamianka-Buzka", "Камянка-Бузка"), ("UA", "Ananyiv Pershyi", "Ананев Перший"),
        ("AZ", "Severo-Vostotchnyi Bank", "Северо-Востотчный Банк"),
        ("KZ", "Aqtoghay", "Актогай"), ("KZ", "Moyynkum", "Мойынкум"),
        ("KZ", "Zhumysker", "Жумыскер"),
        ("TJ", "Ghafurov", "Гафуров"), ("TJ", "Qalaikhumb", "Калаихумб"),
        ("TJ", "Jirghatol", "Джиргатол"),
        ("TM", "Gazojak", "Газоджак"),
        ("AZ", "Birinci Aşıqlı", "Биринджи Ашыклы"), ("AZ", "Çalxanqala", "Чалханкала"),
        ("AZ", "Masally", "Масаллы"), ("AZ", "Novyy Karanlug", "Новый Каранлуг"),
        ("AZ", "Sharur City", "Шарур"), ("AZ", "Orjonikidze", "Орджоникидзе"),
        ("GE", "K’atskhi", "Кацхи"), ("GE", "Tsikhisdziri", "Цихисдзири"),
        ("AM", "Angeghakot’", "Ангехакот"), ("AM", "Yeghegis", "Ехегис"),
        ("AM", "Khndzoresk", "Хндзореск"),
        ("MD", "Donduşeni", "Дондушень"),
        ("LV", "Aizpute", "Айзпуте"), ("LV", "Jaunpiebalga", "Яунпиебалга"),
        ("LV", "Grobiņa", "Гробиня"), ("LV", "Engure", "Энгуре"), ("LV", "Ādaži", "Адажи"),
        ("LT", "Akademija (Kaunas)", "Академия (Каунас)"), ("LT", "Šeškinė", "Шешкине"),
        ("LT", "Eiguliai", "Эйгуляй"), ("LT", "Salantai", "Салантай"),
        ("EE", "Uuemõisa", "Ууэмыйса"), ("EE", "Kohtla-Nõmme", "Кохтла-Нымме"),
        ("EE", "Linaküla", "Линакюла"),
    ]

    def test_romanisations_read_back(self):
        for cc, latin, russian in self.CASES:
            self.assertEqual(geo_spelling.cyrillic_of_latin(latin, cc), russian, f"{cc} {latin}")

    def test_chinese_and_japanese_by_their_russian_systems(self):
        cases = [("CN", "Zhongshan", "Чжуншань"), ("CN", "Zhangjiagang", "Чжанцзяган"),
                 ("CN", "Huai'an", "Хуайань"), ("CN", "Jiangyin", "Цзянъинь"),
                 ("CN", "Xuchang", "Сюйчан"), ("CN", "Cixi", "Цыси"), ("CN", "Hechi", "Хэчи"),
                 ("CN", "Qionghai", "Цюнхай"), ("CN", "Zhu Cheng City", "Чжучэн"),
                 ("TW", "Banqiao District", "Баньцяо"), ("CN", "Tianshui", "Тяньшуй"),
                 ("JP", "Amagasaki", "Амагасаки"), ("JP", "Takatsuki", "Такацуки"),
                 ("JP", "Toyonaka", "Тоёнака"), ("JP", "Shinjuku", "Синдзюку"),
                 ("JP", "Sakai", "Сакаи"), ("JP", "Ōita", "Оита"),
                 ("JP", "Kanzakimachi-kanzaki", "Кандзакимати-Кандзаки")]
        for cc, latin, russian in cases:
            self.assertEqual(geo_spelling.cyrillic_of_foreign(latin, cc), russian, latin)
        # Not pinyin, or another country: no spelling made up.
        for cc, latin in (("CN", "Bayan Nur"), ("CN", "Hotan"), ("US", "Moses Lake"),
                          ("IN", "Howrah")):
            self.assertIsNone(geo_spelling.cyrillic_of_foreign(latin, cc), latin)

    def test_russian_letters_only(self):
        for cc, latin, _ in self.CASES:
            out = geo_spelling.cyrillic_of_latin(latin, cc)
            self.assertFalse(any("a" <= ch.lower() <= "z" for ch in out), out)
            self.assertTrue(out.encode("cp1251"))
            # Russian spelling of a Slavic name: no ы after к, г, х, ж, ш, ч, щ; no sign opening
            # a word.
            if cc in ("RU", "UA", "BY"):
                for bad in ("кы", "гы", "хы", "жы", "шы", "чы", "щы"):
                    self.assertNotIn(bad, out.lower(), out)
            for word in out.replace("-", " ").split():
                self.assertNotIn(word[0], "ьъЬЪ", out)

    def test_region_table_in_russian_letters(self):
        for (cc, latin), russian in geo_spelling.REGIONS_RU.items():
            self.assertFalse(any("a" <= ch.lower() <= "z" for ch in russian), russian)
            self.assertTrue(russian.encode("cp1251"))


if __name__ == "__main__":
    unittest.main()
