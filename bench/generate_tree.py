#!/usr/bin/env python3
"""Writes the benchmark tree and keyword lists, the same on every run.

generate_tree.py ROOT KEYWORD_DIR [--many-folders]

ROOT receives 200,000 empty files in 2,090 nested folders (with --many-folders, in 19,690:
each fourth-level folder holds eleven folders of ten files instead of 110 files); names mix English, pinyin,
Simplified and Traditional Chinese, and about 30% end in one of the scan's eleven masks
(in mixed case). A few names carry one of the "hit" words below, so a scan finds something.
KEYWORD_DIR receives keywords-100.txt, keywords-1000.txt and keywords-10000.txt: UTF-8, one
keyword per line, each list holding the same hit words spread through it and otherwise
keywords that occur in no path.
"""
import json
import os
import random
import sys

SEED = 20130121
MASKED = [".txt", ".jpeg", ".jpg", ".gif", ".rmvb", ".torrent", ".avi", ".mp4", ".mpeg",
          ".rm", ".wmv"]
OTHER = [".doc", ".docx", ".pdf", ".png", ".mkv", ".xlsx", ".zip", ".cpp", ".html", ".mp3",
         ".dat", ".txt.bak", ".torrent.part", ".jpgx", ".log", ".ini", ".py", ".h"]
ENGLISH = ["holiday", "report", "photo", "notes", "backup", "project", "music", "family",
           "invoice", "draft", "final", "meeting", "budget", "scan", "lecture", "trip"]
PINYIN = ["xuexi", "gongzuo", "lvyou", "biji", "zhaopian", "wenjian", "huiyi", "jihua",
          "baogao", "jiating", "yinyue", "kecheng", "shouce", "ziliao"]
SIMPLIFIED = ["学习资料", "工作总结", "旅游照片", "家庭相册", "会议记录", "项目计划", "课程",
              "音乐", "报告", "说明书", "发票", "简历"]
TRADITIONAL = ["學習資料", "工作總結", "旅遊照片", "家庭相冊", "會議記錄", "項目計劃", "課程",
               "音樂", "報告", "說明書", "發票", "簡歷"]
PIECES = ENGLISH + PINYIN + SIMPLIFIED + TRADITIONAL
# Words that make a name a hit: as they appear in names, and as keywords (lower-case,
# Simplified, since the scan folds paths but only lower-cases keywords).
HIT_NAMES = ["禁片", "偷拍", "無碼", "WuMa", "Zipai", "成人電影"]
HIT_KEYWORDS = ["禁片", "偷拍", "无码", "wuma", "zipai", "成人电影"]
# Characters for keywords that miss: none of them occurs in any name piece or hit word.
FILLER_HAN = ("龙凤虎豹鹰鹤狼熊猿鲸鲨蝶蜂蚁蛇龟鹿马牛羊猪狗猫鼠兔鸡鸭鹅鱼虾蟹贝珠玉石"
              "金银铜铁锡钢山川河湖江海岛峰谷林森雪霜雷霆虹霞星辰日月")
FILLER_SYLLABLES = ["long", "feng", "hu", "bao", "ying", "he", "lang", "xiong", "yuan", "jing",
                    "sha", "die", "mang", "shan", "chuan", "sen", "xue", "shuang", "lei", "ting"]
FILLER_WORDS = ["Dragon", "phoenix", "tiger", "eagle", "whale", "shark", "Butterfly", "comet",
                "nebula", "glacier", "volcano", "canyon", "lagoon", "meteor", "aurora", "zenith"]


def make_name(rng, masked):
    sep = rng.choice("_- ")
    name = rng.choice(PIECES) + sep + rng.choice(PIECES)
    if rng.random() < 0.02:
        name += sep + rng.choice(HIT_NAMES)
    name += "_%04d" % rng.randrange(10000)
    if masked:
        ext = rng.choice(MASKED)
        return name + (ext.upper() if rng.random() < 0.15 else ext)  # masks ignore ASCII case
    return name + rng.choice(OTHER)


def make_tree(root, many_folders):
    rng = random.Random(SEED)
    stats = {"files": 0, "folders": 0, "masked_files": 0}
    used = set()

    def unique(folder, name):
        # Names within one folder must differ; a counter keeps the sequence deterministic.
        key = (folder, name)
        n = 1
        while key in used:
            n += 1
            key = (folder, "%s (%d)" % (name, n))
        used.add(key)
        return key[1]

    def files(folder, count):
        for _ in range(count):
            masked = rng.random() < 0.30
            name = unique(folder, make_name(rng, masked))
            with open(os.path.join(folder, name), "wb"):
                pass
            stats["files"] += 1
            stats["masked_files"] += masked

    def subfolder(parent, level):
        name = rng.choice(PIECES) + "_" + rng.choice(PIECES)
        if rng.random() < 0.05:
            name += ".avi"  # a folder whose name looks like a media file
        path = os.path.join(parent, unique(parent, "%d_%s" % (level, name)))
        os.mkdir(path)
        stats["folders"] += 1
        return path

    os.makedirs(root, exist_ok=True)
    # 10 x 8 x 5 x 4 folders; 60 files in each third-level folder, 110 in each fourth-level.
    for _ in range(10):
        a = subfolder(root, 1)
        for _ in range(8):
            b = subfolder(a, 2)
            for _ in range(5):
                c = subfolder(b, 3)
                files(c, 60)
                for _ in range(4):
                    d = subfolder(c, 4)
                    if many_folders:
                        for _ in range(11):
                            files(subfolder(d, 5), 10)
                    else:
                        files(d, 110)
    return stats


def filler_keywords(count):
    rng = random.Random(SEED + 1)
    taken = set(HIT_KEYWORDS)
    lowered_pieces = [p.lower() for p in PIECES + HIT_NAMES + MASKED + OTHER]
    keywords = []
    while len(keywords) < count:
        kind = rng.randrange(3)
        if kind == 0:
            kw = "".join(rng.choice(FILLER_HAN) for _ in range(rng.randrange(2, 5)))
        elif kind == 1:
            kw = "".join(rng.choice(FILLER_SYLLABLES) for _ in range(rng.randrange(2, 4)))
        else:
            kw = rng.choice(FILLER_WORDS) + rng.choice(["%02d" % rng.randrange(100),
                                                        rng.choice(FILLER_HAN)])
        low = kw.lower()
        if low in taken or any(low in p for p in lowered_pieces):
            continue
        taken.add(low)
        keywords.append(kw)
    return keywords


def write_keywords(folder):
    os.makedirs(folder, exist_ok=True)
    fillers = filler_keywords(10000 - len(HIT_KEYWORDS))
    for size in (100, 1000, 10000):
        keywords = fillers[: size - len(HIT_KEYWORDS)]
        # Hit words spread through the list, so an in-order search meets them at every depth.
        step = size // len(HIT_KEYWORDS)
        for i, hit in enumerate(HIT_KEYWORDS):
            keywords.insert(i * step + step // 2, hit)
        with open(os.path.join(folder, "keywords-%d.txt" % size), "w", encoding="utf-8") as out:
            out.write("\n".join(keywords) + "\n")


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["--many-folders"]):
        sys.exit("usage: generate_tree.py ROOT KEYWORD_DIR [--many-folders]")
    root, keyword_dir = sys.argv[1], sys.argv[2]
    if os.path.exists(root) and os.listdir(root):
        sys.exit("generate_tree.py: %s is not empty" % root)
    stats = make_tree(root, len(sys.argv) == 4)
    write_keywords(keyword_dir)
    stats["masked_share"] = round(stats["masked_files"] / stats["files"], 3)
    print(json.dumps(stats))


if __name__ == "__main__":
    main()
