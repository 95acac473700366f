#include "engine/biff/record_pool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

namespace engine::biff {
namespace {

using TBlock = std::pair<void*, std::size_t>;

std::vector<TBlock> AllocateMany(std::size_t ACount, std::size_t AFirstSize) {
  std::vector<TBlock> blocks;
  blocks.reserve(ACount);
  for (std::size_t i = 0; i < ACount; ++i) {
    std::size_t size = 1 + (AFirstSize + i * 7) % TRecordPool::kMaxSlotSize;
    blocks.emplace_back(TRecordPool::Allocate(size), size);
  }
  return blocks;
}

void FreeAll(const std::vector<TBlock>& ABlocks) {
  for (const auto& [block, size] : ABlocks) TRecordPool::Free(block, size);
}

// Each block filled with its own number, byte for byte: overlapping slots would show.
void Fill(const std::vector<TBlock>& ABlocks) {
  for (std::size_t i = 0; i < ABlocks.size(); ++i)
    std::memset(ABlocks[i].first, static_cast<int>(i % 251), ABlocks[i].second);
}

bool Intact(const std::vector<TBlock>& ABlocks) {
  for (std::size_t i = 0; i < ABlocks.size(); ++i) {
    const auto* bytes = static_cast<const std::uint8_t*>(ABlocks[i].first);
    if (!std::all_of(bytes, bytes + ABlocks[i].second,
                     [&](std::uint8_t AByte) { return AByte == i % 251; }))
      return false;
  }
  return true;
}

TEST(RecordPool, SlotsAreAlignedSeparateAndReused) {
  std::vector<TBlock> blocks = AllocateMany(50'000, 0);
  for (const auto& [block, size] : blocks)
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % 8, 0u) << size;
  Fill(blocks);
  // Half of them freed in random order and taken again while the rest stay in use.
  std::shuffle(blocks.begin(), blocks.end(), std::mt19937(7));
  std::vector<TBlock> kept(blocks.begin(), blocks.begin() + 25'000);
  FreeAll({blocks.begin() + 25'000, blocks.end()});
  std::vector<TBlock> again = AllocateMany(25'000, 3);
  Fill(again);
  EXPECT_TRUE(Intact(again));
  std::vector<TBlock> all = kept;
  all.insert(all.end(), again.begin(), again.end());
  FreeAll(all);
}

TEST(RecordPool, FreedChunksGoBackToTheHeap) {
  TRecordPool::ReturnThreadSlots();
  std::size_t before = TRecordPool::ChunkCount();
  std::vector<TBlock> blocks = AllocateMany(200'000, 5);
  EXPECT_GT(TRecordPool::ChunkCount(), before + 8);
  FreeAll(blocks);
  TRecordPool::ReturnThreadSlots();
  // One empty chunk per slot size may stay for the next records.
  EXPECT_LE(TRecordPool::ChunkCount(), before + TRecordPool::kMaxSlotSize / 8);
}

TEST(RecordPool, OtherSizesUseTheGlobalHeap) {
  TRecordPool::ReturnThreadSlots();
  std::size_t before = TRecordPool::ChunkCount();
  std::vector<TBlock> blocks;
  for (std::size_t size : {std::size_t{0}, TRecordPool::kMaxSlotSize + 1, std::size_t{4096}})
    for (int i = 0; i < 1'000; ++i) blocks.emplace_back(TRecordPool::Allocate(size), size);
  EXPECT_EQ(TRecordPool::ChunkCount(), before);
  FreeAll(blocks);
  TRecordPool::Free(nullptr, 40);
}

TEST(RecordPool, SlotsMoveBetweenThreads) {
  TRecordPool::ReturnThreadSlots();
  std::size_t before = TRecordPool::ChunkCount();
  std::vector<TBlock> made;
  std::thread maker([&] { made = AllocateMany(100'000, 1); });
  maker.join();
  Fill(made);
  std::vector<TBlock> mine = AllocateMany(100'000, 2);
  Fill(mine);
  EXPECT_TRUE(Intact(made));
  // Freed on other threads than the one that took them, two at once; their ends give back
  // the slots they keep at hand.
  std::thread first([&] { FreeAll(made); });
  std::thread second([&] {
    FreeAll(mine);
    std::vector<TBlock> more = AllocateMany(10'000, 4);
    FreeAll(more);
  });
  first.join();
  second.join();
  TRecordPool::ReturnThreadSlots();
  EXPECT_LE(TRecordPool::ChunkCount(), before + TRecordPool::kMaxSlotSize / 8);
}

}  // namespace
}  // namespace engine::biff
